#pragma once
// Logical fonts realised on the free fonts shipped with the system: Windows face names map onto the
// metric-compatible Liberation faces (Arial, MS Sans Serif and Helvetica onto Liberation Sans, Times New
// Roman onto Liberation Serif, Courier New onto Liberation Mono) and DejaVu for the rest; the "Symbol"
// face draws its letters as the Unicode symbols they stand for. Files are loaded from the system font
// folders by path, and metrics come from the files' own tables, so measurements do not depend on
// fontconfig. Widths follow GDI: each character advances by its design width scaled to the pixel size
// and rounded.
#include "platform/core/Once.h"
#include "platform/graphics/Gdi.h"

#include <QRawFont>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <memory>
#include <vector>
#include <algorithm>
#include <cstdint>

// Advances summed into a run's width saturate at a quarter of the int range instead of wrapping: a font
// a record made huge must give a huge width, not a negative one.
inline int AddAdvance(int W, int64_t A) {
    return int(std::clamp<int64_t>(int64_t(W) + A, -(int64_t(1) << 29), int64_t(1) << 29));
}

struct TFontFile {
    QString Path;
    QString Family;  // family name as the file gives it
    int UnitsPerEm = 2048;
    int WinAscent = 0, WinDescent = 0;
    int HheaAscender = 0, HheaDescender = 0, LineGap = 0, MaxAdvance = 0;
    int AvgCharWidth = 0, Weight = 400;
    int StrikeoutSize = 0, StrikeoutPosition = 0, UnderlinePosition = 0, UnderlineThickness = 0;
    bool FixedPitch = false;
    QRawFont Design;  // at a pixel size of UnitsPerEm: advances in font units
    // Design advance of a character (font units); -1 when the font has no glyph for it.
    int DesignAdvance(char32_t C) const;
    quint32 GlyphIndex(char32_t C) const;

private:
    // What the font answered for the characters below CachedChars (a label sizing itself asks for each
    // of its characters): the glyph index + 1 and the advance + 2, 0 for not asked yet.
    static constexpr char32_t CachedChars = 0x2200;
    mutable std::unique_ptr<std::atomic<int32_t>[]> FGlyphs, FAdvances;
    mutable TOnce FGlyphsMade, FAdvancesMade;
    quint32 LookUpGlyph(char32_t C) const;
    int LookUpAdvance(char32_t C) const;
};

// What a realised font knows of a character.
struct TCharInfo {
    const TFontFile* File = nullptr;  // the file that draws it
    quint32 Glyph = 0;                // the glyph drawn at the font's pixel size; 0 draws nothing
    int Advance = 0;                  // device pixels, before character extra
};

// A glyph rasterised at the font's pixel size with the origin on a pixel: the coverage of its pixels
// (row by row, Width x Height bytes, 0 outside the glyph), placed relative to the origin. Text sets the
// pixels covered at least half.
struct TGlyphMask {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Coverage;
};

// Characters and rasterised glyphs of one realisation (files, pixel size, stretch, symbol mapping),
// filled as they are asked for; shared by every realised copy of it.
class TFontCache;

// A logical font made concrete for a device scale.
struct TRealizedFont {
    const TFontFile* File = nullptr;
    const TFontFile* Fallback = nullptr;  // characters the face lacks
    bool Symbol = false;
    int Ppem = 0;          // em height in device pixels
    double XScale = 1;     // horizontal stretch from lfWidth
    int Ascent = 0, Descent = 0, Height = 0, InternalLeading = 0, ExternalLeading = 0;
    int AveCharWidth = 0, MaxCharWidth = 0;
    int Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    int Escapement = 0;    // tenths of a degree
    BYTE CharSet = 0;
    BYTE PitchAndFamily = 0;
    QString FaceName;      // the requested face as GDI reports it
    bool Valid() const { return File != nullptr; }
    // The character as drawn (Symbol mapping applied).
    char32_t MapChar(char32_t C) const;
    // Advance in device pixels (before character extra).
    int Advance(char32_t C) const;
    // The file that draws C.
    const TFontFile* FileFor(char32_t C) const;
    // Characters looked up at once (advances, files and glyphs from the cache).
    void CharInfos(const char32_t* C, size_t N, TCharInfo* Out) const;
    // The rasterised glyphs of characters (null where nothing is drawn); only for fonts drawn unstretched.
    // The masks live as long as this font.
    void GlyphMasks(const TCharInfo* Infos, size_t N, const TGlyphMask** Out) const;
    // The summed advances of a run of UTF-16 text (device pixels), each character's plus Extra; a pair
    // of surrogates is one character, a lone one U+FFFD.
    int RunAdvance(const char16_t* P, const char16_t* End, int Extra) const;
    std::shared_ptr<TFontCache> Cache;
};

// A font object's realisation for one device scale, with its metrics in device units.
struct TFontRealization {
    unsigned Generation = 0;  // of the fonts registered when it was made
    double ScaleX = 1, ScaleY = 1;
    bool World = false;       // realised under a world transform,
    int Angle = 0;            // turning by this much (added to the escapement)
    TRealizedFont Font;
    TEXTMETRIC Metric{};
};

// The file of a face name with weight and italic (nullptr when no font file could be found).
const TFontFile* FindFontFile(const QString& Face, bool Bold, bool Italic, BYTE PitchAndFamily);
// Realises LF for a device whose logical units measure ScaleX and ScaleY device pixels.
TRealizedFont RealizeFont(const LOGFONT& LF, double ScaleX, double ScaleY);
// The font of a DC, realised for its mapping.
TRealizedFont RealizeDCFont(TDeviceContext* D);
// The same, kept with the font object: made once per font, scale and generation of registered fonts.
// The reference stays good as long as the font object (a font selected into a DC cannot be deleted).
const TFontRealization& DCFontRealization(TDeviceContext* D);
// A font object realised for a device scale (World: under a world transform turning by Angle).
const TFontRealization& FontRealization(TGdiFont* F, double ScaleX, double ScaleY, bool World, int Angle);
// Fonts were registered (AddFontResource) or the font folders changed: the files are looked for again and
// every realisation is made anew. Whoever changes FontFolders() calls it.
void FontRegistrationChanged();
// Counts FontRegistrationChanged calls: what was realised under another value is stale.
unsigned FontRegistrationGeneration();
// A raw font of the file at a pixel size (cached).
QRawFont RawFontAt(const TFontFile* File, int Ppem);
// Symbol encoding of the "Symbol" face (0x20..0xFF, also U+F020..U+F0FF) to Unicode.
char32_t SymbolToUnicode(char32_t C);
// The Windows face names this layer offers (with the free families themselves), for enumeration.
QStringList DrawingFontFamilies();
// Makes sure Qt knows the Liberation and DejaVu files, so that Qt's font dialog lists them too (called
// when it opens, not at start-up: asking Qt's font database scans the system's fonts).
void RegisterDrawingFonts();
// The family under which Qt knows a font file: Family itself when Qt has it from the system's font
// configuration, else the family of the file added to Qt's application fonts (each file at most once).
QString QtFamilyOfFile(const QString& Path, const QString& Family);
// The folders searched for font files (tests may add one).
QStringList& FontFolders();
