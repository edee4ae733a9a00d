/*
 * Turns GDI font descriptions into realised fonts backed by free TrueType files, and measures and
 * rasterises their characters. A face name or its pitch and family picks a set of file names,
 * LoadFile reads the metrics in design units, and RealizeFont scales them to pixels.
 * DCFontRealization and ScreenTextMetrics reach that through FontRealization, which keeps finished
 * results on the font object. Character lookups, advances and glyph masks collect in a TFontCache
 * shared by realisations that draw alike. Registering a font folder raises a generation number,
 * which makes the kept realisations stale while files already loaded stay alive for fonts that
 * point at them.
 */
#include "Fonts.h"
#include "ScreenMeasure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QGlyphRun>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

// Bare file names of one family's four styles. LocateFile finds the folder, so the same set works
// wherever the fonts are installed.
struct TFaceFiles {
    const char* Regular;
    const char* Bold;
    const char* Italic;
    const char* BoldItalic;
};

constexpr TFaceFiles LiberationSans{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                    "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
constexpr TFaceFiles LiberationSerif{"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                     "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"};
constexpr TFaceFiles LiberationMono{"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                                    "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"};
constexpr TFaceFiles DejaVuSans{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                "DejaVuSans-BoldOblique.ttf"};
constexpr TFaceFiles DejaVuSerif{"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                                 "DejaVuSerif-BoldItalic.ttf"};
constexpr TFaceFiles DejaVuMono{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
                                "DejaVuSansMono-BoldOblique.ttf"};

// Names are compared without regard to case by FilesForFace, and the first match wins.
struct TFaceMap {
    const char* Name;
    const TFaceFiles* Files;
};
const TFaceMap FaceMap[] = {
    {"Arial", &LiberationSans}, {"Arial CE", &LiberationSans}, {"MS Sans Serif", &LiberationSans},
    {"Microsoft Sans Serif", &LiberationSans}, {"Helvetica", &LiberationSans}, {"Helv", &LiberationSans},
    {"System", &LiberationSans}, {"Liberation Sans", &LiberationSans},
    {"Times New Roman", &LiberationSerif}, {"Times New Roman CE", &LiberationSerif}, {"Times", &LiberationSerif},
    {"MS Serif", &LiberationSerif}, {"Tms Rmn", &LiberationSerif}, {"Liberation Serif", &LiberationSerif},
    {"Courier New", &LiberationMono}, {"Courier New CE", &LiberationMono}, {"Courier", &LiberationMono},
    {"Liberation Mono", &LiberationMono},
    {"DejaVu Sans", &DejaVuSans}, {"DejaVu Serif", &DejaVuSerif}, {"DejaVu Sans Mono", &DejaVuMono},
    {"Symbol", &DejaVuSans},
};

// The faces enumerated, with the TrueType flag GDI reports for them.
struct TEnumFace {
    const char* Name;
    bool TrueType;
};
const TEnumFace EnumFaces[] = {
    {"Arial", true}, {"Courier New", true}, {"Times New Roman", true}, {"Symbol", true},
    {"MS Sans Serif", false}, {"Liberation Sans", true}, {"Liberation Serif", true}, {"Liberation Mono", true},
    {"DejaVu Sans", true}, {"DejaVu Serif", true}, {"DejaVu Sans Mono", true},
};

// Reads a big-endian value. An offset past the end gives 0, so a missing or short table reads as
// zeros and the callers need no separate check.
int U16(const QByteArray& T, int Off) {
    if (Off + 2 > T.size()) return 0;
    return (uint8_t(T[Off]) << 8) | uint8_t(T[Off + 1]);
}
// Goes through uint16_t so that the top bit becomes the sign: 0xFF38 reads as -200.
int S16(const QByteArray& T, int Off) { return int16_t(uint16_t(U16(T, Off))); }
uint32_t U32(const QByteArray& T, int Off) {
    if (Off + 4 > T.size()) return 0;
    return (uint32_t(uint8_t(T[Off])) << 24) | (uint32_t(uint8_t(T[Off + 1])) << 16) |
           (uint32_t(uint8_t(T[Off + 2])) << 8) | uint8_t(T[Off + 3]);
}

// unitsPerEm of the "head" table of a TrueType/OpenType file's bytes; 0 when there is none.
int SfntUnitsPerEm(const QByteArray& Data) {
    const int Tables = U16(Data, 4);
    for (int I = 0; I < Tables; ++I) {
        // The directory starts after a 12-byte header and has 16 bytes per table: the tag first,
        // the table's offset at byte 8.
        const int Record = 12 + 16 * I;
        if (Record + 16 > Data.size()) break;
        if (Data.mid(Record, 4) != "head") continue;
        const int Em = U16(Data, int(U32(Data, Record + 8)) + 18);
        // A value of 0 is kept as "not usable", while a small one is raised to 16, the same floor
        // LoadFile applies.
        return Em > 0 ? std::max(16, Em) : 0;
    }
    return 0;
}

// Held by the callers of LoadFile, and taken by CacheFor, RawFontAt and FontRegistrationChanged as
// well. It is not recursive, so nothing that LoadFile calls may take it again.
QMutex& FontLock() {
    static QMutex M;
    return M;
}

// Never destroyed: the Qt font engines inside must not be torn down at exit after Qt's own statics are
// gone (the order of static destruction between libraries is not ours); the process ends with them.
std::map<QString, std::unique_ptr<TFontFile>>& Files() {
    static auto* F = new std::map<QString, std::unique_ptr<TFontFile>>;
    return *F;
}

// Files loaded before fonts were registered: realisations made then still point at them.
std::vector<std::unique_ptr<TFontFile>>& RetiredFiles() {
    static auto* F = new std::vector<std::unique_ptr<TFontFile>>;
    return *F;
}

// Where each file name was found ("" when nowhere).
QHash<QString, QString>& LocatedFiles() {
    static QHash<QString, QString> Cache;
    return Cache;
}

// Counts changes of the font folders. Realisations remember the number they were made under and
// are passed over once it differs.
std::atomic<unsigned> RegistrationGeneration{0};

// The order of FontFolders is the order of preference. The search through all of /usr/share/fonts
// is slow and comes last, and its outcome is cached even when nothing was found, until
// FontRegistrationChanged clears the cache.
QString LocateFile(const QString& Name) {
    QHash<QString, QString>& Cache = LocatedFiles();
    auto It = Cache.find(Name);
    if (It != Cache.end()) return It.value();
    QString Found;
    for (const QString& Dir : FontFolders()) {
        QString P = QDir(Dir).filePath(Name);
        if (QFileInfo::exists(P)) {
            Found = P;
            break;
        }
    }
    if (Found.isEmpty()) {
        QDirIterator It2(QStringLiteral("/usr/share/fonts"), {Name}, QDir::Files, QDirIterator::Subdirectories);
        if (It2.hasNext()) Found = It2.next();
    }
    Cache.insert(Name, Found);
    return Found;
}

// Returns null when the file is missing or unreadable. That null is stored too, so a failed name
// is not searched for and parsed again until the registration changes. The caller must hold
// FontLock.
const TFontFile* LoadFile(const char* Name) {
    QString Key = QString::fromLatin1(Name);
    auto It = Files().find(Key);
    if (It != Files().end()) return It->second.get();
    QString Path = LocateFile(Key);
    std::unique_ptr<TFontFile> F;
    if (!Path.isEmpty()) {
        // The file is read once: its design size comes from the bytes, and one raw font at that size
        // answers the tables and the advances.
        QFile In(Path);
        const QByteArray Data = In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
        const int Em = SfntUnitsPerEm(Data);
        QRawFont Design;
        // With the pixel size equal to unitsPerEm, one pixel is one design unit, so the advances
        // come out in design units. Hinting would distort them.
        if (Em > 0) Design.loadFromData(Data, Em, QFont::PreferNoHinting);
        if (Design.isValid()) {
            F = std::make_unique<TFontFile>();
            F->Path = Path;
            F->Family = Design.familyName();
            QByteArray Head = Design.fontTable("head"), Hhea = Design.fontTable("hhea"), Os2 = Design.fontTable("OS/2"),
                       Post = Design.fontTable("post");
            // Both this and the win metrics below serve as divisors later, so neither may stay 0
            // when a table is absent.
            F->UnitsPerEm = std::max(16, U16(Head, 18));
            F->HheaAscender = S16(Hhea, 4);
            F->HheaDescender = S16(Hhea, 6);
            F->LineGap = S16(Hhea, 8);
            F->MaxAdvance = U16(Hhea, 10);
            F->AvgCharWidth = S16(Os2, 2);
            F->Weight = U16(Os2, 4);
            F->StrikeoutSize = S16(Os2, 26);
            F->StrikeoutPosition = S16(Os2, 28);
            F->WinAscent = U16(Os2, 74);
            F->WinDescent = U16(Os2, 76);
            // Without usable OS/2 values the hhea ones stand in. The hhea descender is negative
            // below the baseline while WinDescent is positive, hence the sign change.
            if (F->WinAscent + F->WinDescent == 0) {
                F->WinAscent = F->HheaAscender;
                F->WinDescent = -F->HheaDescender;
            }
            F->UnderlinePosition = S16(Post, 8);
            F->UnderlineThickness = S16(Post, 10);
            F->FixedPitch = U32(Post, 12) != 0;
            // Must be set before the averaging below, because DesignAdvance asks this raw font.
            F->Design = Design;
            // GDI's average width is the classic weighted mean of the lower-case letters and the space,
            // which the metric-compatible faces share with the faces they stand for.
            static const int Weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                            56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
            // The weights add up to 1000, so Sum / 1000 is the mean: if every letter and the space
            // were 500 units wide, the result would be 500. One missing letter (an advance of -1)
            // ends the loop, and the OS/2 average is kept, as it is for a fixed-pitch face.
            long Sum = 0;
            bool All = true;
            for (int I = 0; I < 27 && All; ++I) {
                int A = F->DesignAdvance(I < 26 ? char32_t('a' + I) : char32_t(' '));
                if (A < 0) All = false;
                Sum += long(A) * Weights[I];
            }
            if (All && !F->FixedPitch) F->AvgCharWidth = int(Sum / 1000);
        }
    }
    // Taken before the move empties F. The map owns the file through a pointer, so the address
    // stays good as more files are added.
    const TFontFile* R = F.get();
    Files()[Key] = std::move(F);
    return R;
}

// A known name decides alone. Otherwise pitch and family choose, with fixed pitch ahead of the
// family: an empty name goes to the Liberation faces, an unknown one to DejaVu. With FF_ROMAN, an
// empty name gives LiberationSerif and an unlisted name DejaVuSerif.
const TFaceFiles* FilesForFace(const QString& Face, BYTE PitchAndFamily) {
    QString F = Face.trimmed();
    for (const TFaceMap& M : FaceMap)
        if (F.compare(QLatin1String(M.Name), Qt::CaseInsensitive) == 0) return M.Files;
    BYTE Family = PitchAndFamily & 0xF0, Pitch = PitchAndFamily & 0x03;
    if (F.isEmpty()) {
        if (Pitch == FIXED_PITCH || Family == FF_MODERN) return &LiberationMono;
        if (Family == FF_ROMAN) return &LiberationSerif;
        return &LiberationSans;
    }
    if (Pitch == FIXED_PITCH || Family == FF_MODERN) return &DejaVuMono;
    if (Family == FF_ROMAN) return &DejaVuSerif;
    return &DejaVuSans;
}

const char* FileOf(const TFaceFiles* Files, bool Bold, bool Italic) {
    if (Bold && Italic) return Files->BoldItalic;
    if (Bold) return Files->Bold;
    if (Italic) return Files->Italic;
    return Files->Regular;
}

// The Symbol encoding 0x20..0xFF (0 = no symbol).
const char32_t SymbolTable[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80..0x9F: nothing
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205,
    0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA,
    0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
    0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5,
    0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// Metrics of absurd sizes (a record's font scaled up) saturate at 2^30, so a sum of two still fits.
int RoundI(double V) {
    constexpr double Limit = 1 << 30;
    // The comparison is written negated so that a NaN, which fails every comparison, lands here
    // too and becomes 0 instead of reaching the cast.
    if (!(V < Limit)) return V != V ? 0 : int(Limit);
    if (!(V > -Limit)) return -int(Limit);
    // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    return V >= 0 ? int(V + 0.5) : -int(-V + 0.5);
}

}  // namespace

// Returned by reference because AddFontResource puts new folders at the front. After a change,
// FontRegistrationChanged has to run, or LocateFile keeps answering from its cache.
QStringList& FontFolders() {
    static QStringList Folders = {QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                                  QStringLiteral("/usr/share/fonts/truetype/liberation"),
                                  QStringLiteral("/usr/share/fonts/truetype/dejavu")};
    return Folders;
}

// Returns 0, the index of the missing glyph, when the font has none for C.
quint32 TFontFile::LookUpGlyph(char32_t C) const {
    QString S = QString::fromUcs4(&C, 1);
    QList<quint32> G = Design.glyphIndexesForString(S);
    return G.isEmpty() ? 0 : G[0];
}

// In design units. -1 tells a missing glyph from one of zero width; character 0 is exempt and gets
// the advance of glyph 0.
int TFontFile::LookUpAdvance(char32_t C) const {
    quint32 G = GlyphIndex(C);
    if (G == 0 && C != 0) return -1;
    QList<QPointF> A = Design.advancesForGlyphIndexes(QList<quint32>{G}, QRawFont::UseDesignMetrics);
    return A.isEmpty() ? 0 : RoundI(A[0].x());
}

namespace {
// The cached answer for C, asking Ask once (two threads asking at once both ask, and store the same
// answer); the table is made on first use.
template <class TAsk>
int32_t Cached(std::unique_ptr<std::atomic<int32_t>[]>& Table, TOnce& Made, char32_t Limit, char32_t C,
               int32_t Bias, TAsk Ask) {
    // Characters beyond the table are asked for every time and never stored.
    if (C >= Limit) return Ask();
    Made.Call([&] {
        Table = std::make_unique<std::atomic<int32_t>[]>(Limit);
        for (char32_t I = 0; I < Limit; ++I) Table[I].store(0, std::memory_order_relaxed);
    });
    // Relaxed order is enough, since each entry is a complete answer by itself and no other data
    // is read on the strength of it.
    int32_t V = Table[C].load(std::memory_order_relaxed);
    if (V == 0) {
        // An entry of 0 means "not asked yet", so Bias must lift the smallest possible answer
        // above 0.
        V = int32_t(Ask()) + Bias;
        Table[C].store(V, std::memory_order_relaxed);
    }
    return V - Bias;
}
}  // namespace

quint32 TFontFile::GlyphIndex(char32_t C) const {
    // Glyph 0 is a valid answer, so a bias of 1 stores it as 1.
    return quint32(Cached(FGlyphs, FGlyphsMade, CachedChars, C, 1, [&] { return int32_t(LookUpGlyph(C)); }));
}

int TFontFile::DesignAdvance(char32_t C) const {
    // The smallest answer is -1 for a missing glyph, so the bias is 2: -1 is stored as 1 and a
    // zero advance as 2.
    return Cached(FAdvances, FAdvancesMade, CachedChars, C, 2, [&] { return LookUpAdvance(C); });
}

// Symbol text may come as bytes or shifted into the private-use range, and both forms give the
// same result: 0xF061 becomes 0x61, entry 0x41 of the table, which is U+03B1. A code whose entry
// is 0 comes back as itself, without the shift.
char32_t SymbolToUnicode(char32_t C) {
    if (C >= 0xF020 && C <= 0xF0FF) C -= 0xF000;
    if (C >= 0x20 && C <= 0xFF) {
        char32_t U = SymbolTable[C - 0x20];
        return U ? U : C;
    }
    return C;
}

// Tries the wanted style, then the regular file of the same family, then the regular file of other
// families, so null means that none of them could be loaded. The pointer outlives a later
// registration because files are retired and not destroyed. Takes FontLock, so the caller must not
// hold it.
const TFontFile* FindFontFile(const QString& Face, bool Bold, bool Italic, BYTE PitchAndFamily) {
    QMutexLocker L(&FontLock());
    const TFaceFiles* F = FilesForFace(Face, PitchAndFamily);
    if (const TFontFile* File = LoadFile(FileOf(F, Bold, Italic))) return File;
    if (const TFontFile* File = LoadFile(F->Regular)) return File;
    // Whatever free font exists.
    for (const TFaceFiles* Any : {&LiberationSans, &DejaVuSans, &LiberationSerif, &LiberationMono})
        if (const TFontFile* File = LoadFile(Any->Regular)) return File;
    return nullptr;
}

char32_t TRealizedFont::MapChar(char32_t C) const { return Symbol ? SymbolToUnicode(C) : C; }

// Picks the file that draws C. Control characters stay with the main file even without a glyph,
// and so does a character that neither file has; Advance then finds a substitute width.
const TFontFile* TRealizedFont::FileFor(char32_t C) const {
    char32_t M = MapChar(C);
    if (File && (File->GlyphIndex(M) != 0 || M < 0x20)) return File;
    if (Fallback && Fallback->GlyphIndex(M) != 0) return Fallback;
    return File;
}

// What has been worked out for one combination of files, size and horizontal scale. Lock guards
// all members except Advances, whose entries are atomic.
class TFontCache {
public:
    QMutex Lock;
    // Holds the characters from TableSize upwards.
    std::unordered_map<char32_t, TCharInfo> Chars;
    // ASCII, Latin-1 and Latin Extended-A (the Polish letters) by index: most text is only these.
    static constexpr char32_t TableSize = 0x180;
    std::array<TCharInfo, TableSize> Table{};
    // Tells which entries of Table have been filled, as an empty TCharInfo could also be a real
    // answer.
    std::bitset<TableSize> InTable;
    // The advances of the same characters for measuring, read without the lock: the advance + 1, 0 for
    // not asked yet.
    std::array<std::atomic<int32_t>, TableSize> Advances{};
    // GlyphMasks hands out pointers to these elements. An unordered_map keeps its elements in
    // place when it grows, which a vector or a flat table would not.
    std::unordered_map<uint64_t, TGlyphMask> Masks;  // by file number << 32 | glyph
    // A file's position here is its number in the keys of Masks, so the file and the glyph fit
    // together into 64 bits.
    std::vector<const TFontFile*> FileNumbers;
};

namespace {

// Holds the fields of a realisation that Advance, FileFor and LookUp read. If one of them comes to
// depend on another field, it must be added here and to operator<, or fonts that differ in it
// would share wrong widths and glyphs.
struct TCacheKey {
    const TFontFile* File;
    const TFontFile* Fallback;
    bool Symbol;
    int Ppem;
    double XScale;
    bool operator<(const TCacheKey& O) const {
        return std::tie(File, Fallback, Symbol, Ppem, XScale) < std::tie(O.File, O.Fallback, O.Symbol, O.Ppem, O.XScale);
    }
};

std::shared_ptr<TFontCache> CacheFor(const TRealizedFont& R) {
    // Keyed by file address. This is sound because loaded files are never freed, so an address
    // cannot come to mean a different file.
    static std::map<TCacheKey, std::shared_ptr<TFontCache>> Caches;
    QMutexLocker L(&FontLock());
    TCacheKey K{R.File, R.Fallback, R.Symbol, R.Ppem, R.XScale};
    auto It = Caches.find(K);
    if (It != Caches.end()) return It->second;
    // Realisations already made keep theirs.
    if (Caches.size() >= 64) Caches.clear();
    auto C = std::make_shared<TFontCache>();
    Caches.emplace(K, C);
    return C;
}

// A character as the realisation draws it (the lookups the cache saves).
TCharInfo LookUp(const TRealizedFont& R, char32_t C) {
    TCharInfo I;
    I.Advance = R.Advance(C);
    I.File = R.FileFor(C);
    const char32_t M = R.MapChar(C);
    // Control characters and the no-break space keep their advance, but no glyph is looked up for
    // them.
    if (I.File && M >= 0x20 && M != 0xA0) {
        QRawFont Raw = RawFontAt(I.File, R.Ppem);
        if (Raw.isValid()) {
            QList<quint32> G = Raw.glyphIndexesForString(QString::fromUcs4(&M, 1));
            if (!G.isEmpty()) I.Glyph = G[0];
        }
    }
    return I;
}

// Draws one glyph into a scratch image, then cuts out the part that was touched. The mask comes
// back empty for a blank glyph or when the image cannot be made.
TGlyphMask Rasterise(const TFontFile* File, int Ppem, quint32 Glyph) {
    TGlyphMask G;
    QRawFont Raw = RawFontAt(File, Ppem);
    // Hinted, aliased pixels can fall outside the outline's bounds, so the box gets room on each
    // side: 4 pixels at a Ppem of 16.
    const int Margin = 2 + Ppem / 8;
    const QRect Box = Raw.boundingRect(Glyph).toAlignedRect().adjusted(-Margin, -Margin, Margin, Margin);
    QImage Img(Box.size(), QImage::Format_ARGB32_Premultiplied);
    if (Img.isNull()) return G;
    // A new QImage has undefined contents, and leftover alpha would count as coverage below.
    Img.fill(0);
    {
        // As text runs are drawn: aliased, black, the origin on a pixel.
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setRenderHint(QPainter::TextAntialiasing, false);
        // Moves the box's corner to the image's corner, so the glyph's origin need not lie inside
        // the image.
        P.translate(-Box.topLeft());
        P.setPen(Qt::black);
        P.setBrush(Qt::black);
        QGlyphRun Run;
        Run.setRawFont(Raw);
        Run.setGlyphIndexes({Glyph});
        Run.setPositions({QPointF(0, 0)});
        P.drawGlyphRun(QPointF(0, 0), Run);
    }
    // Keep only the rows and columns with coverage.
    int X0 = Img.width(), X1 = -1, Y0 = Img.height(), Y1 = -1;
    // The painter's scope has ended, so the drawing is complete. X1 stays -1 when no pixel was
    // touched.
    for (int Y = 0; Y < Img.height(); ++Y) {
        const QRgb* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(Y));
        for (int X = 0; X < Img.width(); ++X)
            if (qAlpha(Row[X]) != 0) {
                X0 = std::min(X0, X); X1 = std::max(X1, X);
                Y0 = std::min(Y0, Y); Y1 = std::max(Y1, Y);
            }
    }
    if (X1 < 0) return G;
    // Position relative to the glyph's origin: with the box starting at -6 and the first covered
    // column at 5, Left is -1.
    G.Left = Box.left() + X0;
    G.Top = Box.top() + Y0;
    G.Width = X1 - X0 + 1;
    G.Height = Y1 - Y0 + 1;
    // Rows are packed without padding, so pixel X, Y lies at Y * Width + X.
    G.Coverage.resize(size_t(G.Width) * size_t(G.Height));
    for (int Y = 0; Y < G.Height; ++Y) {
        const QRgb* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(Y0 + Y));
        for (int X = 0; X < G.Width; ++X) G.Coverage[size_t(Y) * size_t(G.Width) + size_t(X)] = uint8_t(qAlpha(Row[X0 + X]));
    }
    return G;
}

}  // namespace

// Fills Out[0] to Out[N - 1]. A realisation without a cache works too, but looks each character up
// anew.
void TRealizedFont::CharInfos(const char32_t* C, size_t N, TCharInfo* Out) const {
    if (!Cache) {
        for (size_t I = 0; I < N; ++I) Out[I] = LookUp(*this, C[I]);
        return;
    }
    // Held during the lookups, which take FontLock in RawFontAt. The order is therefore this lock
    // first, then FontLock; code that holds FontLock must not wait for a cache's lock.
    QMutexLocker L(&Cache->Lock);
    for (size_t I = 0; I < N; ++I) {
        if (C[I] < TFontCache::TableSize) {
            if (!Cache->InTable.test(C[I])) {
                Cache->Table[C[I]] = LookUp(*this, C[I]);
                Cache->InTable.set(C[I]);
            }
            Out[I] = Cache->Table[C[I]];
            continue;
        }
        auto It = Cache->Chars.find(C[I]);
        if (It == Cache->Chars.end()) It = Cache->Chars.emplace(C[I], LookUp(*this, C[I])).first;
        Out[I] = It->second;
    }
}

// Infos must come from CharInfos of a realisation with the same Ppem, since the masks are drawn at
// that size. An entry is null where there is no glyph, and all are null without a cache. The
// pointers belong to the cache and stay good as long as a realisation holds it.
void TRealizedFont::GlyphMasks(const TCharInfo* Infos, size_t N, const TGlyphMask** Out) const {
    if (!Cache) {
        for (size_t I = 0; I < N; ++I) Out[I] = nullptr;
        return;
    }
    QMutexLocker L(&Cache->Lock);
    for (size_t I = 0; I < N; ++I) {
        Out[I] = nullptr;
        if (!Infos[I].Glyph || !Infos[I].File) continue;
        auto& Numbers = Cache->FileNumbers;
        auto F = std::find(Numbers.begin(), Numbers.end(), Infos[I].File);
        if (F == Numbers.end()) F = Numbers.insert(Numbers.end(), Infos[I].File);
        // Glyph 65 of file number 1 gets the key 0x100000041. The number keeps equal glyph indexes
        // of the main and the fallback file apart.
        const uint64_t Key = (uint64_t(F - Numbers.begin()) << 32) | Infos[I].Glyph;
        auto It = Cache->Masks.find(Key);
        if (It == Cache->Masks.end()) It = Cache->Masks.emplace(Key, Rasterise(Infos[I].File, Ppem, Infos[I].Glyph)).first;
        Out[I] = &It->second;
    }
}

// Width of a UTF-16 run, with Extra added once per decoded character and not per code unit.
int TRealizedFont::RunAdvance(const char16_t* P, const char16_t* End, int Extra) const {
    int W = 0;
    while (P < End) {
        // As QString::toUcs4 decodes.
        char32_t U = *P++;
        // P already stands behind the first half, so the end is checked before looking at the next
        // unit. 0xD83D 0xDE00 counts as one character, U+1F600; a half without its partner is
        // measured as the replacement character.
        if (QChar::isSurrogate(U)) {
            if (QChar::isHighSurrogate(U) && P < End && QChar::isLowSurrogate(*P))
                U = QChar::surrogateToUcs4(char16_t(U), *P++);
            else
                U = QChar::ReplacementCharacter;
        }
        int A;
        if (Cache && U < TFontCache::TableSize) {
            int32_t V = Cache->Advances[U].load(std::memory_order_relaxed);
            if (V == 0) {
                // Stored plus one because 0 marks an entry not asked yet. Two threads may both
                // work it out, with the same result.
                V = Advance(U) + 1;
                Cache->Advances[U].store(V, std::memory_order_relaxed);
            }
            A = V - 1;
        } else {
            A = Advance(U);
        }
        // Widened before the addition, as A can be as large as 2^30 and Extra could carry the sum
        // past an int.
        W = AddAdvance(W, int64_t(A) + Extra);
    }
    return W;
}

// Width of one character in pixels. Each is rounded by itself, so a run's width is a sum of whole
// pixels: 1139 units of 2048 at a Ppem of 16 are 8.9, giving 9.
int TRealizedFont::Advance(char32_t C) const {
    if (!File) return 0;
    char32_t M = MapChar(C);
    const TFontFile* F = FileFor(C);
    int A = F->DesignAdvance(M);
    // No glyph in either file: the replacement character's width is used, or the average width if
    // that is missing too.
    if (A < 0) A = F->DesignAdvance(0xFFFD) >= 0 ? F->DesignAdvance(0xFFFD) : F->AvgCharWidth;
    return RoundI(A * double(Ppem) / F->UnitsPerEm * XScale);
}

static TRealizedFont RealizeFontUncached(const LOGFONT& LF, double ScaleX, double ScaleY);

// Text calls realise the DC's font each time: the last realisations are kept, each with its cache.
TRealizedFont RealizeFont(const LOGFONT& LF, double ScaleX, double ScaleY) {
    struct TEntry {
        LOGFONT LF;
        double ScaleX, ScaleY;
        TRealizedFont Font;
    };
    static std::vector<TEntry> Recent;
    static unsigned Generation = 0;
    static QMutex Lock;
    {
        QMutexLocker L(&Lock);
        // A new generation drops the list, so descriptions are matched to files again after a font
        // folder was added.
        if (Generation != FontRegistrationGeneration()) {
            Recent.clear();
            Generation = FontRegistrationGeneration();
        }
        // Compares all bytes of the description. A difference in bytes without meaning merely
        // costs another realisation.
        for (const TEntry& E : Recent)
            if (E.ScaleX == ScaleX && E.ScaleY == ScaleY && std::memcmp(&E.LF, &LF, sizeof(LOGFONT)) == 0) return E.Font;
    }
    // Done without the lock, since it may read font files. Two threads can realise the same
    // description and both add it, which does no harm as the entries are equal.
    TRealizedFont R = RealizeFontUncached(LF, ScaleX, ScaleY);
    if (R.File) R.Cache = CacheFor(R);
    QMutexLocker L(&Lock);
    // Drops the oldest entry, regardless of how recently it was used.
    if (Recent.size() >= 16) Recent.erase(Recent.begin());
    Recent.push_back({LF, ScaleX, ScaleY, R});
    return R;
}

// Works out the size and metrics for a description at a given scale. Without a font file it
// returns early, and the result is not valid.
static TRealizedFont RealizeFontUncached(const LOGFONT& LF, double ScaleX, double ScaleY) {
    TRealizedFont R;
    QString Face = LogFontFaceName(LF);
    bool Bold = LF.lfWeight >= 600;
    bool Italic = LF.lfItalic != 0;
    R.File = FindFontFile(Face, Bold, Italic, LF.lfPitchAndFamily);
    if (!R.File) return R;
    R.Fallback = FindFontFile(QStringLiteral("DejaVu Sans"), Bold, Italic, 0);
    R.Symbol = Face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 || LF.lfCharSet == SYMBOL_CHARSET;
    const TFontFile* F = R.File;
    double Cell = F->WinAscent + F->WinDescent;
    // Only the size of the scale counts, so a flipped axis does not change what the sign of
    // lfHeight means.
    double H = LF.lfHeight * std::fabs(ScaleY);
    // The default height is 12 pixels at any scale.
    if (LF.lfHeight == 0) H = -12;
    // A negative height is the em size and is taken directly: -16 gives a Ppem of 16. A positive
    // one is the cell height and is converted: 16 with 2048 units per em and a cell of 2288 units
    // gives 14.3, so 14.
    if (H < 0) R.Ppem = std::max(1, RoundI(-H));
    else R.Ppem = std::max(1, RoundI(H * F->UnitsPerEm / Cell));
    double S = double(R.Ppem) / F->UnitsPerEm;
    R.Ascent = RoundI(F->WinAscent * S);
    R.Descent = RoundI(F->WinDescent * S);
    // Added from the rounded parts, so that ascent and descent always make up the height exactly.
    R.Height = R.Ascent + R.Descent;
    R.InternalLeading = std::max(0, R.Height - R.Ppem);
    // The line gap counts only as far as the win cell does not already cover it: a gap of 67 with
    // a win cell of 2300 and an hhea height of 2250 leaves 17 units. Negative results become 0
    // below.
    int Ext = F->LineGap - ((F->WinAscent + F->WinDescent) - (F->HheaAscender - F->HheaDescender));
    R.ExternalLeading = std::max(0, RoundI(Ext * S));
    int Avg = std::max(1, RoundI(F->AvgCharWidth * S));
    // A requested width stretches the characters horizontally. If the natural average is 7 pixels
    // and 14 are wanted, XScale becomes 2 and each advance doubles. The sign of lfWidth is
    // ignored, and the tiny floor avoids a division by zero.
    if (LF.lfWidth != 0) {
        double Want = std::fabs(LF.lfWidth * ScaleX);
        R.XScale = Want / std::max(1e-9, F->AvgCharWidth * S);
        Avg = std::max(1, RoundI(Want));
    }
    R.AveCharWidth = Avg;
    // Uses XScale, so it has to come after the width handling.
    R.MaxCharWidth = std::max(1, RoundI(F->MaxAdvance * S * R.XScale));
    R.Weight = LF.lfWeight == 0 ? FW_NORMAL : LF.lfWeight;
    R.Italic = Italic;
    R.Underline = LF.lfUnderline != 0;
    R.StrikeOut = LF.lfStrikeOut != 0;
    R.Escapement = LF.lfEscapement;
    R.CharSet = LF.lfCharSet;
    R.FaceName = Face.isEmpty() ? QStringLiteral("Arial") : Face;
    // The requested family is reported only when no face was named; otherwise it is derived from
    // the file in use.
    BYTE Family = Face.isEmpty() ? BYTE(LF.lfPitchAndFamily & 0xF0) : 0;
    if (!Family) {
        QString Fam = F->Family;
        if (F->FixedPitch) Family = FF_MODERN;
        else if (Fam.contains(QLatin1String("Serif")) && !Fam.contains(QLatin1String("Sans"))) Family = FF_ROMAN;
        else Family = FF_SWISS;
    }
    // TMPF_FIXED_PITCH has the reverse of its name's meaning in GDI: the bit is set for variable
    // pitch.
    R.PitchAndFamily = BYTE(Family | TMPF_VECTOR | TMPF_TRUETYPE | (F->FixedPitch ? 0 : TMPF_FIXED_PITCH));
    return R;
}

void FillTextMetric(const TRealizedFont& R, TEXTMETRIC& TM);

// To be called after the font folders change. The number is raised last, once the tables are
// empty, so a thread that sees the new number does not find the old files. Names that failed to
// load are forgotten as well and will be tried again. Takes FontLock.
void FontRegistrationChanged() {
    QMutexLocker L(&FontLock());
    LocatedFiles().clear();
    for (auto& [Name, File] : Files())
        if (File) RetiredFiles().push_back(std::move(File));
    Files().clear();
    RegistrationGeneration.fetch_add(1, std::memory_order_acq_rel);
}

unsigned FontRegistrationGeneration() { return RegistrationGeneration.load(std::memory_order_acquire); }

TGdiFont::TGdiFont() : TGdiObject(OBJ_FONT) {}
TGdiFont::~TGdiFont() = default;

TRealizedFont RealizeDCFont(TDeviceContext* D) { return DCFontRealization(D).Font; }

const TFontRealization& DCFontRealization(TDeviceContext* D) {
    // A DC without a font object realises the default description.
    static TGdiFont NoFont;
    TGdiFont* F = Gdi::Font(D->S.Font);
    if (!F) F = &NoFont;
    // Under a world transform the text turns with the logical x axis and takes its scale.
    const bool World = D->HasWorld();
    const double SX = World ? D->LengthScaleX() : D->ScaleX();
    const double SY = World ? D->LengthScaleY() : D->ScaleY();
    return FontRealization(F, SX, SY, World, World ? D->WorldAngle() : 0);
}

// Uses a scale of 1, so logical units are pixels. On failure TM is left untouched.
bool ScreenTextMetrics(HFONT Font, TEXTMETRIC* TM) {
    TGdiFont* F = Gdi::Font(Font);
    if (!F || !TM) return false;
    const TFontRealization& R = FontRealization(F, 1, 1, false, 0);
    if (!R.Font.Valid()) return false;
    *TM = R.Metric;
    return true;
}

// Returns the font's kept realisation for these parameters, or makes it. The last one used is
// checked first without a lock, then the others under the lock. The reference stays good while the
// font object lives, because entries are only appended here and adding one does not move those
// already made.
const TFontRealization& FontRealization(TGdiFont* F, double SX, double SY, bool World, int Angle) {
    const unsigned Generation = FontRegistrationGeneration();
    const auto Fits = [&](const TFontRealization* R) {
        return R && R->Generation == Generation && R->ScaleX == SX && R->ScaleY == SY && R->World == World && R->Angle == Angle;
    };
    // Acquire pairs with the release stores below, so a thread that sees the pointer also sees the
    // finished realisation behind it.
    if (const TFontRealization* R = F->Realized.load(std::memory_order_acquire); Fits(R)) return *R;
    static QMutex Lock;
    // One made already (under the lock), now the one last realised.
    const auto Kept = [&]() -> const TFontRealization* {
        for (const auto& R : F->Realizations)
            if (Fits(R.get())) {
                F->Realized.store(R.get(), std::memory_order_release);
                return R.get();
            }
        return nullptr;
    };
    {
        QMutexLocker L(&Lock);
        if (const TFontRealization* R = Kept()) return *R;
    }
    auto R = std::make_unique<TFontRealization>();
    R->Generation = Generation;
    R->ScaleX = SX;
    R->ScaleY = SY;
    R->World = World;
    R->Angle = Angle;
    // A copy, so the world angle does not end up in the font object's own description.
    LOGFONT LF = F->LogFont;
    if (World) {
        // Angles are in tenths of a degree, 3600 to the full turn: 2700 turned by 1200 gives 300.
        LF.lfEscapement = (LF.lfEscapement + Angle) % 3600;
        LF.lfOrientation = (LF.lfOrientation + Angle) % 3600;
    }
    // Made outside the lock, which all fonts share, so a slow file load does not hold up text in
    // other fonts. A realisation that is not valid is kept as well and not retried until the
    // generation changes.
    R->Font = RealizeFont(LF, SX, SY);
    if (R->Font.Valid()) FillTextMetric(R->Font, R->Metric);
    QMutexLocker L(&Lock);
    // Another thread may have made it meanwhile.
    if (const TFontRealization* Other = Kept()) return *Other;
    const TFontRealization* Made = R.get();
    F->Realizations.push_back(std::move(R));
    F->Realized.store(Made, std::memory_order_release);
    return *Made;
}

// Raw fonts for drawing are fully hinted, unlike the Design font used for measuring. The key holds
// the path and not the TFontFile, so a file loaded again after a registration finds its raw fonts
// here. Takes FontLock, so the caller must not hold it.
QRawFont RawFontAt(const TFontFile* File, int Ppem) {
    if (!File) return QRawFont();
    QMutexLocker L(&FontLock());
    static QHash<QPair<QString, int>, QRawFont> Cache;
    auto Key = qMakePair(File->Path, Ppem);
    auto It = Cache.find(Key);
    if (It != Cache.end()) return It.value();
    QRawFont R(File->Path, Ppem, QFont::PreferFullHinting);
    // Copies already handed out share their data with the cache entry by reference count and
    // survive the clearing.
    if (Cache.size() > 256) Cache.clear();
    Cache.insert(Key, R);
    return R;
}

QStringList DrawingFontFamilies() {
    QStringList L;
    for (const TEnumFace& F : EnumFaces) L << QString::fromLatin1(F.Name);
    return L;
}

// Gives the family name under which Qt knows the file. If Qt cannot load it, the given Family is
// returned. The answer is kept per path, so a file is added to the database at most once.
QString QtFamilyOfFile(const QString& Path, const QString& Family) {
    static QHash<QString, QString> Known;  // path -> family
    static QMutex Lock;
    QMutexLocker L(&Lock);
    if (const auto It = Known.constFind(Path); It != Known.constEnd()) return It.value();
    QString Result = Family;
    // A file of the system's font folders is known to Qt already: adding it again would parse it again
    // (a good part of the start-up); only one from elsewhere is added, once.
    if (QGuiApplication::instance() && (Family.isEmpty() || !QFontDatabase::hasFamily(Family))) {
        const int Id = QFontDatabase::addApplicationFont(Path);
        Result = (Id >= 0 ? QFontDatabase::applicationFontFamilies(Id) : QStringList()).value(0, Family);
    }
    Known.insert(Path, Result);
    return Result;
}

void RegisterDrawingFonts() {
    static bool Done = false;
    // Done is set only once an application object exists, so a call that comes too early does
    // nothing and a later one still registers the fonts.
    if (Done || !QGuiApplication::instance()) return;
    Done = true;
    const std::pair<const TFaceFiles*, const char*> Families[] = {
        {&LiberationSans, "Liberation Sans"}, {&LiberationSerif, "Liberation Serif"}, {&LiberationMono, "Liberation Mono"},
        {&DejaVuSans, "DejaVu Sans"},         {&DejaVuSerif, "DejaVu Serif"},         {&DejaVuMono, "DejaVu Sans Mono"},
    };
    for (const auto& [F, Family] : Families)
        for (const char* N : {F->Regular, F->Bold, F->Italic, F->BoldItalic}) {
            QString P = LocateFile(QString::fromLatin1(N));
            if (!P.isEmpty()) QtFamilyOfFile(P, QString::fromLatin1(Family));
        }
}

// ---- Enumeration ----

namespace {
void FillMetric(const TRealizedFont& R, TEXTMETRIC& TM) {
    TM = TEXTMETRIC{};
    TM.tmHeight = R.Height;
    TM.tmAscent = R.Ascent;
    TM.tmDescent = R.Descent;
    TM.tmInternalLeading = R.InternalLeading;
    TM.tmExternalLeading = R.ExternalLeading;
    TM.tmAveCharWidth = R.AveCharWidth;
    TM.tmMaxCharWidth = R.MaxCharWidth;
    TM.tmWeight = R.Weight;
    TM.tmDigitizedAspectX = 96;
    TM.tmDigitizedAspectY = 96;
    TM.tmFirstChar = 0x20;
    TM.tmLastChar = 0xFFFC;
    TM.tmDefaultChar = 0x1F;
    TM.tmBreakChar = 0x20;
    TM.tmItalic = R.Italic;
    TM.tmUnderlined = R.Underline;
    TM.tmStruckOut = R.StrikeOut;
    TM.tmPitchAndFamily = R.PitchAndFamily;
    // DEFAULT_CHARSET is a request and not a real character set, so ANSI is reported in its place.
    TM.tmCharSet = R.Symbol ? BYTE(SYMBOL_CHARSET) : (R.CharSet == DEFAULT_CHARSET ? BYTE(ANSI_CHARSET) : R.CharSet);
}
}  // namespace

// Without a name, each face is reported once in its regular style; with a name, that face in four
// styles. Returns what Proc returned last, or 1 if it was never called. A 0 from Proc stops the
// enumeration at once.
int EnumFontFamiliesEx(HDC Dc, const LOGFONT* LogFont, const FONTENUMPROC& Proc, DWORD) {
    if (!Proc) return 0;
    (void)Dc;
    QString Want = LogFont ? LogFontFaceName(*LogFont) : QString();
    int Result = 1;
    for (const TEnumFace& F : EnumFaces) {
        QString Name = QString::fromLatin1(F.Name);
        if (!Want.isEmpty() && Name.compare(Want, Qt::CaseInsensitive) != 0) continue;
        struct TStyle {
            const char* Name;
            bool Bold, Italic;
        };
        const TStyle AllStyles[] = {{"Regular", false, false}, {"Bold", true, false}, {"Italic", false, true},
                                    {"Bold Italic", true, true}};
        int NStyles = Want.isEmpty() ? 1 : 4;
        for (int I = 0; I < NStyles; ++I) {
            ENUMLOGFONT E{};
            E.elfLogFont.lfHeight = 16;
            E.elfLogFont.lfWeight = AllStyles[I].Bold ? FW_BOLD : FW_NORMAL;
            E.elfLogFont.lfItalic = AllStyles[I].Italic;
            bool IsSymbol = Name == QLatin1String("Symbol");
            E.elfLogFont.lfCharSet = IsSymbol ? BYTE(SYMBOL_CHARSET) : (LogFont ? LogFont->lfCharSet : BYTE(ANSI_CHARSET));
            if (E.elfLogFont.lfCharSet == DEFAULT_CHARSET) E.elfLogFont.lfCharSet = ANSI_CHARSET;
            SetLogFontFaceName(E.elfLogFont, Name);
            TRealizedFont R = RealizeFont(E.elfLogFont, 1, 1);
            if (!R.Valid()) continue;
            // Translates the reversed TMPF_FIXED_PITCH bit into the pitch values that a LOGFONT
            // uses.
            E.elfLogFont.lfPitchAndFamily = BYTE((R.PitchAndFamily & 0xF0) | ((R.PitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
            QString Full = AllStyles[I].Bold || AllStyles[I].Italic ? Name + QLatin1Char(' ') + QLatin1String(AllStyles[I].Name) : Name;
            // E starts zeroed, so copying at most 63 characters here and 31 below leaves a
            // terminator in place.
            for (int J = 0; J < std::min<int>(63, int(Full.size())); ++J) E.elfFullName[J] = Full[J].unicode();
            QString Style = QString::fromLatin1(AllStyles[I].Name);
            for (int J = 0; J < std::min<int>(31, int(Style.size())); ++J) E.elfStyle[J] = Style[J].unicode();
            TEXTMETRIC TM;
            FillMetric(R, TM);
            // A face listed as a raster font is still realised from a TrueType file, so the bits
            // that reveal this are cleared to agree with the font type passed to Proc.
            if (!F.TrueType) TM.tmPitchAndFamily &= BYTE(~(TMPF_TRUETYPE | TMPF_VECTOR));
            Result = Proc(&E, &TM, F.TrueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE);
            if (Result == 0) return 0;
        }
    }
    return Result;
}

int EnumFontFamilies(HDC Dc, const QString& Family, const FONTENUMPROC& Proc) {
    LOGFONT LF;
    LF.lfCharSet = DEFAULT_CHARSET;
    SetLogFontFaceName(LF, Family);
    return EnumFontFamiliesEx(Dc, &LF, Proc, 0);
}

// Adds the file's whole folder to the search, in front, so its files win over system files of the
// same name. Returns 0 if the file does not exist, otherwise 1.
int AddFontResource(const QString& FileName) {
    if (!QFileInfo::exists(FileName)) return 0;
    QString Dir = QFileInfo(FileName).absolutePath();
    if (!FontFolders().contains(Dir)) FontFolders().prepend(Dir);
    // Must follow the folder change, because it discards the locations found with the old list.
    FontRegistrationChanged();
    return 1;
}

// Makes FillMetric, which is local to this file, available to FontRealization above and to other
// files.
void FillTextMetric(const TRealizedFont& R, TEXTMETRIC& TM) { FillMetric(R, TM); }
