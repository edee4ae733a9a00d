#pragma once
// Glyph and text drawing helpers of the system's own controls: the buttons inside edit fields and spin
// buttons with their glyphs, embossed (disabled) bitmaps, button glyph strips, owner-drawn list items
// with a glyph, colour swatches, cursors built from a glyph, icons built from bitmaps, and text in fixed
// character cells with "#"-escaped symbols. Also the default fonts of tables and printouts, the control
// helpers (page to front, safe focus, owning form) and the one-shot suppression of WM_HELP after F1.
#include "platform/core/Reflection.h"
#include "platform/graphics/ImgList.h"
#include "platform/windows/WinApi.h"

class TControl;
class TWinControl;
class TCustomForm;

// Kinds of the buttons inside edit fields.
ENUM(TBtnStyle, btnsNo, btnsSpin, btnsDots, btnsArrowDown, btnsArrowUp, btnsArrowRight, BtnsArrowLeft)

// Process-wide objects, from InitializeDrawHelpers to FinalizeDrawHelpers.
// "Courier New", 10 points, bold, Central European character set (238): the source of the two below.
extern TFont* DefaultFontTemplate;
extern TFont* DefaultTableFont;  // default font of the character-cell windows
extern TFont* DefaultPrintFont;  // default font of page layouts and the print preview
extern Word PullDownDelay;       // press-timer interval of pull-down buttons, ms (200)
extern HHOOK HelpHook;           // the one-shot help hook while installed, else nullptr

void InitializeDrawHelpers();
void FinalizeDrawHelpers();

// ---- Help suppression ----
// The next message sent to any window of this thread is looked at once: WM_HELP never reaches its window,
// any other message goes on unchanged; either way the suppression ends. Installs nothing while one is
// pending. For callers that handled F1 themselves, so the platform's own WM_HELP opens no second help.
void SuppressNextHelpMessage();

// ---- Control helpers ----
// Button.Left := round((Parent.Width - Button.Width) / 2).
void CenterInParent(TControl* Button, TControl* Parent);
// Brings forward every tab sheet that holds Control (Control itself too), from the control outwards.
void ShowControlPage(TControl* Control);
// ShowControlPage, then the focus to Control; a control that cannot take the focus is left alone.
void FocusControlSafe(TWinControl* Control);
// The first form in Control's owner chain (starting with its owner); nullptr when there is none.
TCustomForm* GetOwnerForm(TComponent* Control);

// ---- Edit-field and spin buttons ----
// Face, 3-D frame and the glyph of Kind (nothing for btnsNo and btnsSpin); a disabled glyph is drawn in
// the shadow colour over a highlight copy.
void DrawEditButton(TCanvas* Canvas, const TRect& Rect, TBtnStyle Kind, bool Enabled, bool Pressed);
// One half of a spin button: btnsArrowDown or btnsArrowUp (anything else draws nothing).
void DrawSpinButton(TCanvas* Canvas, const TRect& Rect, TBtnStyle Kind, bool Enabled, bool Pressed);

// ---- Bitmaps and glyphs ----
// The black pixels of Bitmap embossed at Point: shadow colour, with a highlight edge one pixel lower right.
void DrawDisabledBitmap(TCanvas* Canvas, TPoint Point, TBitmap* Bitmap);
// A glyph strip of round(Width / Height) images drawn at Rect.Left, centred vertically, transparent in
// the colour of the strip's bottom-left pixel. Disabled: the second image, or the embossed strip when it
// holds one image. Nothing for a missing glyph.
void DrawButtonGlyph(TCanvas* Canvas, const TRect& Rect, TBitmap* Glyph, bool Enabled);
// State flag of DrawItemTextGlyph besides the item states ODS_*: the glyph is scaled into a square of
// 0.7 times the item height.
constexpr UINT odsScaleGlyph = 0x0400;
// An owner-drawn list item: Glyph (may be nil) and Text, aligned left (0), right (1) or centred (2) with
// Margin, both centred vertically; ODS_GRAYED or ODS_DISABLED items draw grey text and an embossed glyph.
void DrawItemTextGlyph(TCanvas* Canvas, Integer Margin, const TRect& Rect, UINT State, Integer Alignment,
                       const String& Text, TBitmap* Glyph);

// The two functions below answer the shared ScratchBitmap (or nil). The NEXT CALL OF EITHER OVERWRITES IT:
// draw or copy the result at once, keep no pointer to it and never free it.
// Image Index of the list on a clFuchsia background; nil when Index (as a 16-bit number) is not below Count.
TBitmap* GetImageListBitmap(TCustomImageList* ImageList, Integer Index);
// A swatch: Color (DefaultColor for EmptyInt) in a black frame from (0, 0) to (Width - 1, Height - 1),
// on clFuchsia (clWhite when Color is clFuchsia itself).
TBitmap* MakeColorGlyph(TColor Color, TColor DefaultColor, Integer Width, Integer Height);
// The shared bitmap itself (for code that must reuse it, as the two functions above do).
TBitmap* ScratchBitmap();

// The two planes of a glyph cursor (SM_CXCURSOR x SM_CYCURSOR, white = bit set): Glyph at the bottom
// right; pixels of standard colour i (Colors bit i, i < 16) inverted, or every other one of them
// (bit 16 + i: a 50 % checkerboard); with CrossHair a black cross with a white outline at the top left.
struct TCursorPlanes {
    QImage And;
    QImage Xor;
};
TCursorPlanes GlyphCursorPlanes(TBitmap* Glyph, Cardinal Colors, bool CrossHair);
// The cursor of those planes with the hot spot (HotX, HotY); the caller destroys it.
HCURSOR CreateGlyphCursor(Integer HotX, Integer HotY, TBitmap* Glyph, Cardinal Colors, bool CrossHair);
// A new icon of the system icon size (the caller owns it): Bitmap stretched, its transparent colour
// transparent (and black in the colour image).
TIcon* BitmapToIcon(TBitmap* Bitmap);

// ---- Text in character cells ----
// The first Len characters of Text in cells of CellWidth pixels (0: the width of "W") from (X, Y): "#"
// and a character draw that character alone in the font "Symbol" at 80 % size in one cell; other runs go
// in one ExtTextOut with Options and Rect as clipping rectangle. Rect.Left follows X. The result is that
// of the last platform call; -1 when Len <= 0.
Integer ExtTextOutCells(TCanvas* Canvas, Integer X, Integer Y, Integer Len, const String& Text, TRect& Rect,
                        UINT Options, Integer CellWidth);
// The same without clipping rectangle and options.
Integer TextOutCells(TCanvas* Canvas, Integer X, Integer Y, Integer Len, const String& Text, Integer CellWidth);
