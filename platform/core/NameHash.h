#pragma once
// Names that ignore case (classes, properties, fields, components) hashed and compared in place, without
// making folded copies: ASCII folds inline, other characters by their simple case folding (as
// Qt::CaseInsensitive compares them).
#include <QString>
#include <QStringView>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace NameHash {
inline char32_t Fold(char16_t C) {
    if (C < 0x80) return (C >= u'A' && C <= u'Z') ? char32_t(C + 32) : char32_t(C);
    return QChar::toCaseFolded(char32_t(C));
}

// Four characters at a time: ASCII ones folded by setting their 0x20 bit (which also merges a few
// punctuation pairs, a collision only), others by their case folding. Names that Equal calls the same
// hash alike whichever way a block goes.
inline std::size_t Hash(QStringView S) {
    const char16_t* P = reinterpret_cast<const char16_t*>(S.data());
    qsizetype N = S.size();
    std::uint64_t H = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(N);
    while (N > 0) {
        const qsizetype Count = N < 4 ? N : 4;
        std::uint64_t Block = 0;
        if (Count == 4 && std::endian::native == std::endian::little)
            std::memcpy(&Block, P, sizeof Block);
        else
            for (qsizetype K = 0; K < Count; ++K) Block |= std::uint64_t(P[K]) << (16 * K);
        if (Block & 0xFF80FF80FF80FF80ull) {
            Block = 0;
            for (qsizetype K = 0; K < Count; ++K) {
                const char32_t F = Fold(P[K]);
                const std::uint64_t Lane = F < 0x80 ? (F | 0x20) : std::uint16_t(F ^ (F >> 16));
                Block |= Lane << (16 * K);
            }
        } else {
            Block |= 0x0020002000200020ull >> (16 * (4 - Count));
        }
        H = (H ^ Block) * 0x9E3779B97F4A7C15ull;
        H ^= H >> 32;
        P += Count;
        N -= Count;
    }
    return static_cast<std::size_t>(H ^ (H >> 29));
}

inline bool Equal(QStringView A, QStringView B) {
    if (A.size() != B.size()) return false;
    const QChar* PA = A.data();
    const QChar* PB = B.data();
    for (qsizetype I = 0; I < A.size(); ++I)
        if (PA[I] != PB[I] && Fold(PA[I].unicode()) != Fold(PB[I].unicode())) return false;
    return true;
}
}  // namespace NameHash

// For std::unordered_map<QString, T, TNameHash, TNameEqual>; find() takes a QStringView too.
struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(QStringView S) const { return NameHash::Hash(S); }
};

struct TNameEqual {
    using is_transparent = void;
    bool operator()(QStringView A, QStringView B) const { return NameHash::Equal(A, B); }
};

// Names (ignoring case) -> positions in a table that keeps the names itself: open addressing over the
// names' hashes, without a copy of any name. Filled once, then only read (from any thread); the names
// must stay where they are while the index is used. Of two names that differ only in case the later
// one added is found. A look-up takes the name's NameHash::Hash, so that one hash serves a walk
// through several indexes (a class and its ancestors).
class TNameIndex {
public:
    // Room for Count names without growing.
    void Reserve(std::size_t Count) {
        if (Count == 0) return;  // most classes publish no methods or fields: no table for them
        std::size_t Size = 4;
        unsigned Bits = 2;
        while (Size * 3 < Count * 4 + 4) {
            Size *= 2;
            ++Bits;
        }
        if (Size <= FSlots.size()) return;
        std::vector<TSlot> Old(Size);
        Old.swap(FSlots);
        FShift = 64 - Bits;
        for (const TSlot& S : Old)
            if (S.Name) Place(S);
    }

    void Add(const QString& Name, int Position) { Add(Name, Position, NameHash::Hash(Name)); }
    void Add(const QString& Name, int Position, std::size_t Hash) {
        if ((FCount + 1) * 4 > FSlots.size() * 3) Reserve(FCount + 1 > 8 ? (FCount + 1) * 2 : 8);
        const std::size_t Mask = FSlots.size() - 1;
        for (std::size_t I = Home(Hash);; I = (I + 1) & Mask) {
            TSlot& S = FSlots[I];
            if (!S.Name) {
                S = {Hash, &Name, Position};
                ++FCount;
                return;
            }
            if (S.Hash == Hash && NameHash::Equal(*S.Name, Name)) {
                S.Name = &Name;
                S.Position = Position;
                return;
            }
        }
    }

    // Position of Name, -1 when it is not there.
    int Find(QStringView Name) const { return FCount ? Find(Name, NameHash::Hash(Name)) : -1; }
    int Find(QStringView Name, std::size_t Hash) const {
        if (!FCount) return -1;
        const std::size_t Mask = FSlots.size() - 1;
        for (std::size_t I = Home(Hash);; I = (I + 1) & Mask) {
            const TSlot& S = FSlots[I];
            if (!S.Name) return -1;
            if (S.Hash == Hash && NameHash::Equal(*S.Name, Name)) return S.Position;
        }
    }

    std::size_t Count() const { return FCount; }

private:
    struct TSlot {
        std::size_t Hash = 0;
        const QString* Name = nullptr;  // nullptr: empty
        int Position = -1;
    };
    // The hash's bits mixed, so that names differing in their last characters spread over the table.
    std::size_t Home(std::size_t Hash) const {
        return static_cast<std::size_t>((std::uint64_t(Hash) * 0x9E3779B97F4A7C15ull) >> FShift);
    }
    void Place(const TSlot& S) {
        const std::size_t Mask = FSlots.size() - 1;
        std::size_t I = Home(S.Hash);
        while (FSlots[I].Name) I = (I + 1) & Mask;
        FSlots[I] = S;
    }

    std::vector<TSlot> FSlots;
    unsigned FShift = 64;
    std::size_t FCount = 0;
};
