#pragma once
// TSet<E>: the small bit set that stands for an Object Pascal `set of E`.
//
// E is an enumeration (or an integral type) whose values lie in 0..N-1; N defaults to 64, which covers
// every enumerated set of the system and keeps the set one machine word. `set of Byte`/`set of Char`
// use TSet<Byte, 256>. Out-of-range elements are ignored by Include and never contained, as in the
// original, where they cannot be represented either.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class E, std::size_t N = 64>
class TSet {
    static_assert(std::is_enum_v<E> || std::is_integral_v<E>, "TSet needs an enumeration or integral element type");
    static constexpr std::size_t Words = (N + 63) / 64;

public:
    using Element = E;
    static constexpr std::size_t Capacity = N;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Elements) {
        for (E El : Elements) Include(El);
    }

    // Bit image of the first 64 elements (element k is bit k), the layout that streams and form resources use.
    static constexpr TSet FromBits(uint64_t Bits) {
        TSet S;
        if constexpr (N >= 64)
            S.FBits[0] = Bits;
        else
            S.FBits[0] = Bits & ((uint64_t(1) << N) - 1);
        return S;
    }
    constexpr uint64_t ToBits() const { return FBits[0]; }

    constexpr bool Contains(E El) const {
        const auto I = Index(El);
        return I < N && (FBits[I / 64] >> (I % 64)) & 1;
    }
    constexpr TSet& Include(E El) {
        const auto I = Index(El);
        if (I < N) FBits[I / 64] |= uint64_t(1) << (I % 64);
        return *this;
    }
    constexpr TSet& Exclude(E El) {
        const auto I = Index(El);
        if (I < N) FBits[I / 64] &= ~(uint64_t(1) << (I % 64));
        return *this;
    }
    // C++Builder spelling: S << a adds, S >> a removes.
    constexpr TSet& operator<<(E El) { return Include(El); }
    constexpr TSet& operator>>(E El) { return Exclude(El); }
    constexpr TSet& Clear() {
        for (auto& W : FBits) W = 0;
        return *this;
    }

    constexpr bool Empty() const {
        for (auto W : FBits)
            if (W) return false;
        return true;
    }
    constexpr std::size_t Count() const {
        std::size_t C = 0;
        for (auto W : FBits)
            for (; W; W &= W - 1) ++C;
        return C;
    }

    // Union, difference and intersection, as Pascal's +, - and *.
    friend constexpr TSet operator+(TSet A, const TSet& B) {
        for (std::size_t I = 0; I < Words; ++I) A.FBits[I] |= B.FBits[I];
        return A;
    }
    friend constexpr TSet operator-(TSet A, const TSet& B) {
        for (std::size_t I = 0; I < Words; ++I) A.FBits[I] &= ~B.FBits[I];
        return A;
    }
    friend constexpr TSet operator*(TSet A, const TSet& B) {
        for (std::size_t I = 0; I < Words; ++I) A.FBits[I] &= B.FBits[I];
        return A;
    }
    constexpr TSet& operator+=(const TSet& B) { return *this = *this + B; }
    constexpr TSet& operator-=(const TSet& B) { return *this = *this - B; }
    constexpr TSet& operator*=(const TSet& B) { return *this = *this * B; }

    friend constexpr bool operator==(const TSet& A, const TSet& B) {
        for (std::size_t I = 0; I < Words; ++I)
            if (A.FBits[I] != B.FBits[I]) return false;
        return true;
    }
    // Pascal's subset test A <= B.
    friend constexpr bool operator<=(const TSet& A, const TSet& B) { return (A - B).Empty(); }
    friend constexpr bool operator>=(const TSet& A, const TSet& B) { return B <= A; }

private:
    static constexpr std::size_t Index(E El) {
        if constexpr (std::is_enum_v<E>) {
            using U = std::underlying_type_t<E>;
            if constexpr (std::is_signed_v<U>)
                if (static_cast<U>(El) < 0) return N;
            return static_cast<std::size_t>(static_cast<U>(El));
        } else {
            if constexpr (std::is_signed_v<E>)
                if (El < 0) return N;
            return static_cast<std::size_t>(El);
        }
    }

    uint64_t FBits[Words] = {};
};

template <class T>
struct IsTSet : std::false_type {};
template <class E, std::size_t N>
struct IsTSet<TSet<E, N>> : std::true_type {};
