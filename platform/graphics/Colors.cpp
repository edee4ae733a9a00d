/*
 * Holds the system colour table and converts colours between table references, RGB values, names
 * and numbers as text. One table and one change handler serve the whole process: SetSysColors
 * updates the table and then calls the handler, while GetSysColor and, through it, ColorToRGB read
 * the current values. ColorToString and StringToColor try the name list first and fall back to
 * numbers.
 */
#include "Colors.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Gdi.h"

#include <array>

namespace {
// An entry's position is its COLOR_* index, so the order must match the enum. Index 25 has no
// constant, but its entry keeps the later ones in place.
constexpr std::array<COLORREF, SysColorCount> DefaultSysColors = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(192, 192, 192),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(180, 180, 180),  // (unused)
    RGB(0, 0, 255),      // hot light
    RGB(16, 132, 208),   // gradient active caption
    RGB(181, 181, 181),  // gradient inactive caption
    RGB(0, 0, 128),      // menu highlight
    RGB(192, 192, 192),  // menu bar
};

// A static inside the function is built on first use, so code running during static initialisation
// can already call it. The constant defaults stay apart for ResetSysColors.
std::array<COLORREF, SysColorCount>& SysColors() {
    static std::array<COLORREF, SysColorCount> Table = DefaultSysColors;
    return Table;
}

struct TColorName {
    int32_t Value;
    const char* Name;
};
// The aliases clLtGray and clDkGray are not listed, so their values come back as clSilver and
// clGray.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};
}  // namespace

static TSysColorsHandler GSysColorsHandler = nullptr;

COLORREF GetSysColor(int Index) {
    // An index out of range gives 0, which a caller cannot tell from black.
    if (Index < 0 || Index >= SysColorCount) return 0;
    return SysColors()[size_t(Index)];
}

BOOL SetSysColors(int Count, const int* Indexes, const COLORREF* Values) {
    if (Count < 0 || (Count > 0 && (!Indexes || !Values))) return FALSE;
    // A separate pass checks the indexes before anything is written; in a single loop, a bad index
    // would leave the earlier entries changed.
    for (int I = 0; I < Count; ++I)
        if (Indexes[I] < 0 || Indexes[I] >= SysColorCount) return FALSE;
    // The high byte is dropped, so a stored entry is a plain RGB value and not another system
    // colour reference. If an index is repeated, its last value stands.
    for (int I = 0; I < Count; ++I) SysColors()[size_t(Indexes[I])] = Values[I] & 0xFFFFFF;
    if (GSysColorsHandler && Count > 0) GSysColorsHandler();
    return TRUE;
}

void SetSysColorsHandler(TSysColorsHandler Handler) { GSysColorsHandler = Handler; }

// Does not call the handler, unlike SetSysColors.
void ResetSysColors() { SysColors() = DefaultSysColors; }

TColor ColorToRGB(TColor Color) {
    // A system colour's high byte of 0xFF makes it negative. clBtnFace, 0xFF00000F, looks up index
    // 15, silver by default.
    if (Color < 0) return TColor(GetSysColor(Color & 0xFF));
    // Must come before the masking below, which would turn clNone into white and clDefault into
    // black.
    if (Color == clNone || Color == clDefault) return Color;
    return Color & 0xFFFFFF;
}

QColor ColorRefToQColor(COLORREF C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }

bool ColorToIdent(int32_t Color, String& Ident) {
    for (const auto& N : ColorNames)
        if (N.Value == Color) {
            Ident = QString::fromLatin1(N.Name);
            return true;
        }
    return false;
}

// Ignores case but not surrounding blanks, and leaves Color unchanged when no name matches.
bool IdentToColor(const String& Ident, int32_t& Color) {
    for (const auto& N : ColorNames)
        if (Ident.compare(QLatin1String(N.Name), Qt::CaseInsensitive) == 0) {
            Color = N.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor Color) {
    String S;
    if (ColorToIdent(Color, S)) return S;
    // The unsigned cast gives negative values their eight digits: SysColor(25), which has no name,
    // becomes "$FF000019".
    return QStringLiteral("$%1").arg(uint32_t(Color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const String& S) {
    int32_t C;
    if (IdentToColor(S, C)) return C;
    QString T = S.trimmed();
    bool Ok = false;
    qlonglong V;
    if (T.startsWith(QLatin1Char('$'))) V = T.mid(1).toLongLong(&Ok, 16);
    else if (T.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) V = T.mid(2).toLongLong(&Ok, 16);
    else V = T.toLongLong(&Ok, 10);
    // Parsing in 64 bits lets signed and unsigned spellings of a 32-bit value through: "-16777201"
    // and "$FF00000F" both give clBtnFace.
    if (!Ok || V < INT32_MIN || V > qlonglong(UINT32_MAX))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    return TColor(uint32_t(V));
}
