#pragma once
// Painting, window and input helpers shared by the bar windows, the item controls and the extended
// items: the glyph painter, grey bitmaps, arrows, the dither brush, gradients, window lookups, message
// pumps, mouse-leave tracking and menu sounds.
#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

#include <functional>
#include <memory>

class TBarManager;
class TBitmap;
class TButton;
class TForm;
class TCanvas;
class TCustomImageList;
class TWinControl;
class TCustomBarControl;
class TBarItemControl;

// Paints a glyph (Bitmap, or image ImageIndex of Images when Bitmap is empty) stretched into GlyphRect
// over ItemRect filled with Background, composed off-screen and copied in one go. The bottom-left pixel
// is the transparent colour. Disabled glyphs are an embossed silhouette (one shadow-coloured shape in
// the flat style); Grayed turns a colour glyph grey.
void DrawItemGlyph(HDC Dc, HBRUSH Background, const TRect& ItemRect, const TRect& GlyphRect, TBitmap* Bitmap,
                   TCustomImageList* Images, int ImageIndex, bool Enabled, bool Grayed, bool Flat, bool Selected,
                   bool Down, COLORREF ImageBkColor);
// Every pixel not of KeyColor becomes the grey of its channels' mean.
void GrayBitmap(HDC Dc, HBITMAP Bitmap, int Width, int Height, COLORREF KeyColor);

// The arrow size that fits a rectangle (at least 3), then DrawArrow.
int DropArrowSize(const TRect& R, bool Down);
void DrawDropArrow(HDC Dc, const TRect& R, bool Down, bool Enabled, bool Selected, bool Flat);
// A down (Down) or right-pointing triangle of Size centred in R; grey with a highlight edge when disabled.
void DrawArrow(HDC Dc, const TRect& R, bool Down, int Size, bool Selected, bool Enabled, bool Flat);
void DrawFlatSelectionFrame(HDC Dc, const TRect& R);
// The place of something not drawn at design time: framed and hatched in the shadow colour on the
// background brush's colour; R shrinks to the inside of the frame.
void DrawDesignPlaceholder(HDC Dc, TRect& R, HBRUSH Background);

// The 8x8 pattern of the button-face and highlight colours behind checked buttons; made again when the
// system colours change.
void CreateDitherBrush();
HBRUSH DitherBrush();
void FreeDitherBrush();

// 256 bands from (R1, G1, B1) at the top to (R2, G2, B2) at the bottom.
void FillGradient(TCanvas* Canvas, const TRect& R, int R1, int R2, int G1, int G2, int B1, int B2);

// An empty modal form for a combo item's dialog: centred on the screen, in the bar manager's font
// (when there is a manager).
std::unique_ptr<TForm> NewComboDialog(TBarManager* Manager, const QString& Caption);
// A button on a modal form of the combo items; an mrOk button is the default one, an mrCancel button
// the cancel one.
TButton* AddDialogButton(TWinControl* Form, const QString& Caption, int ModalResult);

TWinControl* FindOwningControl(HWND Window);
bool IsChildWindowOf(HWND Window, HWND Ancestor);
HWND DeepestChildAt(HWND Window, TPoint ClientPoint);
HWND WindowAtPoint(TPoint ScreenPoint);
bool IsPrimaryButtonDown();
bool IsSecondaryButtonDown();
// The next message of a modal loop; false ends the loop (an error, or WM_QUIT, which is posted again).
bool GetModalLoopMessage(MSG& Msg);
// Let a modal loop deliver only mouse (respectively paint) messages; WM_QUIT is posted again.
void ProcessMouseMessages();
void ProcessPaintMessages();

bool IsMouseLeaveTracked(HWND Window);
void StartMouseLeaveTracking(HWND Window);
// Cancels the tracking and sends WM_MOUSELEAVE to the window.
void StopMouseLeaveTracking(HWND Window);

// 0: a sub-menu opens ("MenuPopup"); 1: a command runs ("MenuCommand"). There is no sound device in
// the platform layer: the sound goes to the player set here (none by default).
enum { msMenuPopup = 0, msMenuCommand = 1 };
void PlayMenuSound(int Sound);
using TMenuSoundPlayer = std::function<void(const char* Name)>;
TMenuSoundPlayer SetMenuSoundPlayer(TMenuSoundPlayer Player);

// The root of a chain of menu windows: up the parent bars and the openers of sub-menus.
TCustomBarControl* GetRootBarControl(TCustomBarControl* Control);
// As above, nil when the root is a menu window.
TCustomBarControl* GetRootToolbar(TCustomBarControl* Control);
TCustomBarControl* GetItemControlRootBar(TBarItemControl* Control);
TCustomBarControl* GetItemControlRootToolbar(TBarItemControl* Control);
bool IsVerticalBarControl(const TCustomBarControl* Control);
bool IsRotatedBarControl(const TCustomBarControl* Control);
int SmallCaptionHeight();
// The manager of the live bar window with this handle (a toolbar or any menu); nil for other windows.
class TBarManager;
TBarManager* BarWindowManager(HWND Window);
