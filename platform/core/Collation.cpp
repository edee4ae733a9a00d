#include "Collation.h"

#include "Codec.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace {

// One collation element: the weights of one character at the three levels. Primary 0 marks a character
// that is left out of levels 1-3 and only counts at level 4.
struct TElem {
    uint32_t Primary = 0;
    uint16_t Secondary = 0;
    uint8_t Tertiary = 0;
};

// Bands of primary weights, in sort order.
constexpr uint32_t RankedSymbols = 0x100;   // blanks and ASCII punctuation in a fixed order
constexpr uint32_t OtherSymbols = 0x1000;   // + code
constexpr uint32_t Digits = 0x20000;        // + value
constexpr uint32_t Letters = 0x30000;       // + Polish alphabet rank
constexpr uint32_t OtherLetters = 0x40000;  // + code of the lower-case letter

constexpr char16_t PolishAlphabet[] = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";
constexpr char16_t SymbolOrder[] = u"\t\n\v\f\r \u00A0!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

bool IsIgnorable(char16_t C) {
    return C < 0x09 || (C > 0x0D && C < 0x20) || (C >= 0x7F && C <= 0x9F) || C == u'-' || C == u'\'' ||
           C == 0x00AD || C == 0x2010 || C == 0x2011 || C == 0x200B || C == 0xFEFF;
}

int LetterRank(char16_t Lower) {
    for (int I = 0; PolishAlphabet[I]; ++I)
        if (PolishAlphabet[I] == Lower) return I + 1;
    return 0;
}

// Letters with no canonical decomposition that sort as a variant of a base letter.
char16_t VariantBase(char16_t Lower) {
    switch (Lower) {
    case 0x0111: case 0x00F0: return u'd';  // đ ð
    case 0x00F8: return u'o';                // ø
    case 0x0127: return u'h';                // ħ
    case 0x0131: return u'i';                // dotless i
    case 0x0140: return u'l';                // ŀ
    case 0x0167: return u't';                // ŧ
    case 0x014B: return u'n';                // ŋ
    default: return 0;
    }
}

// Fills Out with the elements of C (1 or 2); returns their number.
int Classify(char16_t C, TElem Out[2]) {
    Out[0] = TElem{};
    if (IsIgnorable(C)) {
        Out[0].Secondary = C;  // kept for level 4
        return 1;
    }
    for (int I = 0; SymbolOrder[I]; ++I)
        if (SymbolOrder[I] == C) {
            Out[0].Primary = RankedSymbols + I;
            return 1;
        }
    const QChar Q(C);
    if (Q.isDigit()) {
        // Digits of other scripts sort with their value, after the ASCII digit.
        Out[0].Primary = Digits + Q.digitValue();
        Out[0].Secondary = C < 0x80 ? 0 : C;
        return 1;
    }
    if (!Q.isLetter()) {
        Out[0].Primary = OtherSymbols + C;
        return 1;
    }
    const char16_t Lower = Q.toLower().unicode();
    const uint8_t Case = Q.isUpper() ? 2 : (Q.isTitleCase() ? 1 : 0);
    // A letter that only lower-cases onto another (the Kelvin sign, I with a dot) is not that letter.
    const bool Plain = Case == 0 ? Lower == C : QChar(Lower).toUpper() == Q;
    if (int Rank = Plain ? LetterRank(Lower) : 0) {
        Out[0] = {Letters + Rank, 0, Case};
        return 1;
    }
    if (Lower == 0x00DF) {  // ß sorts as "ss"
        Out[0] = {Letters + LetterRank(u's'), 0x7F, Case};
        Out[1] = {Letters + LetterRank(u's'), 0x7F, Case};
        return 2;
    }
    if (Lower == 0x00E6 || Lower == 0x0153) {  // æ œ sort as "ae", "oe"
        Out[0] = {Letters + LetterRank(Lower == 0x00E6 ? u'a' : u'o'), 0x7F, Case};
        Out[1] = {Letters + LetterRank(u'e'), 0x7F, Case};
        return 2;
    }
    if (char16_t Base = Plain ? VariantBase(Lower) : 0) {
        Out[0] = {Letters + LetterRank(Base), 0x7E, Case};
        return 1;
    }
    // A letter with accents: its base letter, the accents at level 2.
    if (Q.decompositionTag() == QChar::Canonical) {
        // Decompose fully (a letter may carry two marks).
        QString Decomposed = Q.decomposition();
        while (Decomposed.at(0).decompositionTag() == QChar::Canonical)
            Decomposed.replace(0, 1, Decomposed.at(0).decomposition());
        const char16_t Base = Decomposed.at(0).toLower().unicode();
        uint16_t Accents = 0;
        for (qsizetype I = 1; I < Decomposed.size() && I < 3; ++I)
            Accents = static_cast<uint16_t>(Accents * 0x80 + ((Decomposed.at(I).unicode() - 0x02FF) & 0x7F));
        // Secondary 1 for a letter that decomposes to a plain letter (the Kelvin sign).
        const uint16_t Secondary = Accents ? Accents : 1;
        if (int Rank = LetterRank(Base)) {
            Out[0] = {Letters + Rank, Secondary, Case};
            return 1;
        }
        Out[0] = {OtherLetters + Base, Secondary, Case};
        return 1;
    }
    Out[0] = {OtherLetters + Lower, 0, Case};
    return 1;
}

// The elements of the characters below this are computed once, a block of 256 at a time when a
// character of the block is first compared: building the whole table took half a millisecond at the
// first comparison, mostly for scripts a catalogue never shows.
constexpr char16_t CachedLimit = 0x2200;
constexpr int BlockBits = 8;
constexpr int BlockSize = 1 << BlockBits;

struct TCached {
    TElem Elems[2];
    uint8_t Count;
};

struct TBlock {
    TCached Entries[BlockSize];
};

// Threads may meet on an empty block: each builds one, the first stored is kept by all.
std::atomic<const TBlock*> Blocks[CachedLimit / BlockSize];

const TCached& Cached(char16_t C) {
    std::atomic<const TBlock*>& Slot = Blocks[C >> BlockBits];
    const TBlock* B = Slot.load(std::memory_order_acquire);
    if (!B) {
        auto* New = new TBlock;
        const char16_t First = char16_t(C & ~(BlockSize - 1));
        for (int I = 0; I < BlockSize; ++I)
            New->Entries[I].Count = static_cast<uint8_t>(Classify(char16_t(First + I), New->Entries[I].Elems));
        if (Slot.compare_exchange_strong(B, New, std::memory_order_acq_rel)) B = New;
        else delete New;
    }
    return B->Entries[C & (BlockSize - 1)];
}

struct TIgnored {
    qsizetype Position;  // number of elements before it
    char16_t Char;
};

struct TKey {
    QVarLengthArray<TElem, 64> Elems;
    QVarLengthArray<TIgnored, 4> Ignored;
};

void BuildKey(QStringView S, TKey& Key) {
    for (QChar Q : S) {
        const char16_t C = Q.unicode();
        TElem Tmp[2];
        const TElem* Elems;
        int Count;
        if (C < CachedLimit) {
            const TCached& E = Cached(C);
            Elems = E.Elems;
            Count = E.Count;
        } else {
            Count = Classify(C, Tmp);
            Elems = Tmp;
        }
        if (Elems[0].Primary == 0) {
            Key.Ignored.append({Key.Elems.size(), C});
            continue;
        }
        for (int I = 0; I < Count; ++I) Key.Elems.append(Elems[I]);
    }
}

inline int Sign(long long V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }

int Collate(QStringView S1, QStringView S2, bool IgnoreCase) {
    TKey K1, K2;
    BuildKey(S1, K1);
    BuildKey(S2, K2);
    const qsizetype N = std::min(K1.Elems.size(), K2.Elems.size());
    for (qsizetype I = 0; I < N; ++I)
        if (K1.Elems[I].Primary != K2.Elems[I].Primary)
            return K1.Elems[I].Primary < K2.Elems[I].Primary ? -1 : 1;
    if (K1.Elems.size() != K2.Elems.size()) return K1.Elems.size() < K2.Elems.size() ? -1 : 1;
    for (qsizetype I = 0; I < N; ++I)
        if (K1.Elems[I].Secondary != K2.Elems[I].Secondary)
            return K1.Elems[I].Secondary < K2.Elems[I].Secondary ? -1 : 1;
    if (!IgnoreCase)
        for (qsizetype I = 0; I < N; ++I)
            if (K1.Elems[I].Tertiary != K2.Elems[I].Tertiary)
                return K1.Elems[I].Tertiary < K2.Elems[I].Tertiary ? -1 : 1;
    const qsizetype M = std::min(K1.Ignored.size(), K2.Ignored.size());
    for (qsizetype I = 0; I < M; ++I) {
        if (K1.Ignored[I].Position != K2.Ignored[I].Position)
            return K1.Ignored[I].Position < K2.Ignored[I].Position ? -1 : 1;
        if (K1.Ignored[I].Char != K2.Ignored[I].Char) return K1.Ignored[I].Char < K2.Ignored[I].Char ? -1 : 1;
    }
    return Sign(K1.Ignored.size() - K2.Ignored.size());
}

// Key of the ordinal comparison: the Windows-1250 byte, then the rest of Unicode.
inline int OrdinalKey(QChar C) { return IsAnsiChar(C) ? CharToAnsi(C) : 0x100 + C.unicode(); }

inline QChar FoldAscii(QChar C) {
    const char16_t U = C.unicode();
    return (U >= u'a' && U <= u'z') ? QChar(char16_t(U - 32)) : C;
}

}  // namespace

int AnsiCompareStr(QStringView S1, QStringView S2) { return Collate(S1, S2, false); }

// The levels of Collate one after the other. Primaries in a short code that keeps their order: one
// byte for ranked symbols, digits and the Polish letters (most texts), three for other symbols and
// letters, each band's first byte above the one before; a 0 byte closes them, so a shorter run of
// primaries sorts first. Secondaries and tertiaries are then as many as the primaries (equal primaries
// mean equal counts): a 0 byte when all are 0 (plain letters, lower case), else 1 and each of them, so
// that all zeros still sort first. Each left-out character is a 1, its position and its code, the list
// closed by a 0. Most keys are then one byte a character and three more.
void AppendAnsiSortKey(QStringView S, bool IgnoreCase, QByteArray& Key) {
    static_assert(sizeof(SymbolOrder) / sizeof(*SymbolOrder) < 0x30, "ranked symbols fit below 0x31");
    TKey K;
    BuildKey(S, K);
    const qsizetype N = K.Elems.size();
    const qsizetype Start = Key.size();
    Key.resize(Start + N * (IgnoreCase ? 5 : 6) + 3 + K.Ignored.size() * 7 + 1);
    auto* Out = reinterpret_cast<uint8_t*>(Key.data()) + Start;
    for (const TElem& E : K.Elems) {
        const uint32_t P = E.Primary;
        if (P < OtherSymbols) {
            *Out++ = uint8_t(0x01 + (P - RankedSymbols));
        } else if (P < Digits) {
            *Out++ = 0x31;
            *Out++ = uint8_t((P - OtherSymbols) >> 8);
            *Out++ = uint8_t(P - OtherSymbols);
        } else if (P < Letters) {
            *Out++ = uint8_t(0x40 + (P - Digits));
        } else if (P < OtherLetters) {
            *Out++ = uint8_t(0x50 + (P - Letters));
        } else {
            *Out++ = 0x80;
            *Out++ = uint8_t((P - OtherLetters) >> 8);
            *Out++ = uint8_t(P - OtherLetters);
        }
    }
    *Out++ = 0;
    const bool Accents = std::any_of(K.Elems.begin(), K.Elems.end(), [](const TElem& E) { return E.Secondary != 0; });
    *Out++ = Accents;
    if (Accents)
        for (const TElem& E : K.Elems) {
            *Out++ = uint8_t(E.Secondary >> 8);
            *Out++ = uint8_t(E.Secondary);
        }
    if (!IgnoreCase) {
        const bool Cases = std::any_of(K.Elems.begin(), K.Elems.end(), [](const TElem& E) { return E.Tertiary != 0; });
        *Out++ = Cases;
        if (Cases)
            for (const TElem& E : K.Elems) *Out++ = E.Tertiary;
    }
    for (const TIgnored& I : K.Ignored) {
        const uint32_t Position = uint32_t(I.Position);
        *Out++ = 1;
        *Out++ = uint8_t(Position >> 24);
        *Out++ = uint8_t(Position >> 16);
        *Out++ = uint8_t(Position >> 8);
        *Out++ = uint8_t(Position);
        *Out++ = uint8_t(I.Char >> 8);
        *Out++ = uint8_t(I.Char);
    }
    *Out++ = 0;
    Key.resize(Out - reinterpret_cast<uint8_t*>(Key.data()));
}
int AnsiCompareText(QStringView S1, QStringView S2) { return Collate(S1, S2, true); }
namespace {
bool IsAscii(QStringView S) {
    for (QChar C : S)
        if (C.unicode() >= 0x80) return false;
    return true;
}
}  // namespace

// Between ASCII texts the collation tells apart exactly what an ordinal comparison does (each character
// has weights of its own; a left-out one keeps its place at the last level), so names compare without
// building keys.
bool AnsiSameStr(QStringView S1, QStringView S2) {
    if (IsAscii(S1) && IsAscii(S2)) return S1 == S2;
    return Collate(S1, S2, false) == 0;
}
bool AnsiSameText(QStringView S1, QStringView S2) {
    if (IsAscii(S1) && IsAscii(S2)) return S1.compare(S2, Qt::CaseInsensitive) == 0;
    return Collate(S1, S2, true) == 0;
}

String AnsiUpperCase(QStringView S) {
    String R = S.toString();
    for (QChar& C : R) C = C.toUpper();
    return R;
}

String AnsiLowerCase(QStringView S) {
    String R = S.toString();
    for (QChar& C : R) C = C.toLower();
    return R;
}

int CompareStr(QStringView S1, QStringView S2) {
    const qsizetype N = std::min(S1.size(), S2.size());
    for (qsizetype I = 0; I < N; ++I)
        if (S1[I] != S2[I]) return OrdinalKey(S1[I]) - OrdinalKey(S2[I]);
    return static_cast<int>(S1.size() - S2.size());
}

int CompareText(QStringView S1, QStringView S2) {
    const qsizetype N = std::min(S1.size(), S2.size());
    for (qsizetype I = 0; I < N; ++I) {
        const QChar A = FoldAscii(S1[I]), B = FoldAscii(S2[I]);
        if (A != B) return OrdinalKey(A) - OrdinalKey(B);
    }
    return static_cast<int>(S1.size() - S2.size());
}

bool SameText(QStringView S1, QStringView S2) { return CompareText(S1, S2) == 0; }
