#pragma once
// Colours: TColor values (0x00BBGGRR, or a system colour with the high byte 0xFF and the COLOR_*
// index in the low byte), the system colour table (one fixed, settable table, so no test depends on
// the desktop theme), and conversions.
#include "platform/graphics/GdiTypes.h"

#include <QColor>
#include <QString>

// System colour indexes (GetSysColor).
enum : int {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30,
    COLOR_DESKTOP = COLOR_BACKGROUND, COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT, COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT,
};
constexpr int SysColorCount = 31;

constexpr COLORREF RGB(int R, int G, int B) {
    return COLORREF(uint8_t(R)) | (COLORREF(uint8_t(G)) << 8) | (COLORREF(uint8_t(B)) << 16);
}
constexpr uint8_t GetRValue(COLORREF C) { return uint8_t(C); }
constexpr uint8_t GetGValue(COLORREF C) { return uint8_t(C >> 8); }
constexpr uint8_t GetBValue(COLORREF C) { return uint8_t(C >> 16); }

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor SysColor(int Index) { return TColor(uint32_t(clSystemColor) | uint32_t(Index)); }

constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SysColor(COLOR_MENU);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SysColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SysColor(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The system colour table. The defaults are the classic standard scheme (silver button faces).
COLORREF GetSysColor(int Index);
// Sets Count entries; returns FALSE for an index out of range (nothing is changed then).
BOOL SetSysColors(int Count, const int* Indexes, const COLORREF* Values);
// Called after SetSysColors has changed the colours (the window layer tells the windows with
// WM_SYSCOLORCHANGE).
using TSysColorsHandler = void (*)();
void SetSysColorsHandler(TSysColorsHandler Handler);
// Puts every entry back to its default.
void ResetSysColors();
// A stock solid brush of the system colour (owned by the layer; DeleteObject ignores it).
struct TGdiBrush;
TGdiBrush* GetSysColorBrush(int Index);

// A system colour resolves through the table; any other value is its low 24 bits.
// clNone and clDefault keep their values, as the class library does.
TColor ColorToRGB(TColor Color);
// Converts COLORREF and QColor. The alpha channel of the result is opaque.
QColor ColorRefToQColor(COLORREF C);
inline QRgb ColorRefToQRgb(COLORREF C) {
    return 0xFF000000u | (QRgb(GetRValue(C)) << 16) | (QRgb(GetGValue(C)) << 8) | QRgb(GetBValue(C));
}
inline COLORREF QRgbToColorRef(QRgb C) { return RGB(qRed(C), qGreen(C), qBlue(C)); }

// Names of the class library ("clBtnFace" <-> value), used by form resources and colour lists.
bool ColorToIdent(int32_t Color, String& Ident);
bool IdentToColor(const String& Ident, int32_t& Color);
// An identifier when one exists, otherwise "$00BBGGRR" as the class library writes it.
String ColorToString(TColor Color);
// Accepts an identifier or a number ("$0000FF", "255", "-16777201"); raises EConvertError otherwise.
TColor StringToColor(const String& S);
