#pragma once
// Buttons with glyphs: the speed button (a graphic control with groups, a down state and a flat look)
// and the bitmap button (a push button with a glyph and a kind).
#include "platform/controls/StdCtrls.h"

#include <memory>

ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll)
using TNumGlyphs = Integer;  // 1..4

// The glyph of a button: up to four pictures side by side (up, disabled, down, held down), the colour of
// the bottom-left pixel transparent; a button without a disabled picture shows an embossed one.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TBitmap* Glyph() const { return FOriginal.get(); }
    void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    // The glyph and caption laid out in Client (shifted by Offset) and drawn for the state.
    TRect Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
               int Margin, int Spacing, TButtonState State, bool Transparent);
    // Where the glyph and the caption go.
    void CalcLayout(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
                    int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds);
    std::function<void()> OnChange;

private:
    void DrawGlyph(TCanvas* Canvas, TPoint Pos, TButtonState State, bool Transparent);
    std::unique_ptr<TBitmap> FOriginal;
    TNumGlyphs FNumGlyphs = 1;
};

class TSpeedButton : public TGraphicControl, public TActionClient {
    DECLARE_CLASS(TSpeedButton, TGraphicControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    void Click() override;

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(TBitmap* Value) { FGlyph->SetGlyph(Value); }
    TNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value) { FGlyph->SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TButtonState State() const { return FState; }
    // Whether the mouse is over the button (a flat button shows its frame then).
    bool MouseInControl() const { return FMouseInControl; }

    TBasicAction* Action() const override;
    void SetAction(TBasicAction* Value) override;
    void InitiateAction() override;
    void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
    void SetActionChecked(bool Value) override { SetDown(Value); }
    bool ActionChecked() const override { return FDown; }

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The other buttons of the group hear that this one went down.
    void UpdateExclusive();
    void CMButtonPressed(TMessage& M);
    void CMDialogChar(TMessage& M);
    void CMEnabledChanged(TMessage& M);
    void CMTextChanged(TMessage& M);
    void CMMouseEnter(TMessage& M);
    void CMMouseLeave(TMessage& M);

    std::unique_ptr<TButtonGlyph> FGlyph;
    std::unique_ptr<TControlActionLink> FActionLink;
    bool FAllowAllUp = false;
    Integer FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FFlat = false;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FSpacing = 4;
    bool FTransparent = true;
    TButtonState FState = bsUp;
};

class TBitBtn : public TButton {
    DECLARE_CLASS(TBitBtn, TButton)
    DECLARE_MESSAGE_MAP
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    void Click() override;
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(TBitmap* Value);
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    TNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value) { FGlyph->SetNumGlyphs(Value); }
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle Value) { FStyle = Value; Invalidate(); }
    // The caption a kind has unless the form gives another.
    static String KindCaption(TBitBtnKind Kind);

protected:
    void CreateParams(TCreateParams& Params) override;
    void SetButtonStyle(bool ADefault) override;
    void CNDrawItem(TMessage& M);
    void CMFontChanged(TMessage& M);
    void CMEnabledChanged(TMessage& M);
    bool IsCustomGlyph() const { return FModifiedGlyph; }

    std::unique_ptr<TButtonGlyph> FGlyph;
    std::unique_ptr<TCanvas> FCanvas;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FSpacing = 4;
    TButtonStyle FStyle = bsAutoDetect;
    bool FModifiedGlyph = false;
    bool FIsFocused = false;
};
