#pragma once
// Names that ignore case (classes, properties, fields, components) hashed and compared in place, without
// making folded copies: ASCII folds inline, other characters by their simple case folding (as
// Qt::CaseInsensitive compares them).
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace NameHash {
inline char32_t Fold(char16_t C) {
    if (C < 0x80) return (C >= u'A' && C <= u'Z') ? char32_t(C + 32) : char32_t(C);
    return QChar::toCaseFolded(char32_t(C));
}

inline std::size_t Hash(QStringView S) {
    std::uint64_t H = 1469598103934665603ull;  // FNV-1a
    for (const QChar C : S) {
        H ^= Fold(C.unicode());
        H *= 1099511628211ull;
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
