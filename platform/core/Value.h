#pragma once
// TValue: the small variant through which published properties are read and written by name.
//
// It holds Null, a Boolean, an Integer (32-bit), an Int64, a Double or a String. The As... conversions
// raise EVariantTypeCastError when the value cannot become the asked type ("abc" as Integer, Null as
// anything) and EVariantOverflowError when it does not fit (3e9 as Integer). Rules:
//   - Boolean -> number: True is -1, False 0 (as the class library's variants); number -> Boolean: not 0.
//   - Double -> Integer/Int64: rounded half to even (2.5 -> 2, 3.5 -> 4).
//   - String -> number: trimmed, parsed with the current DecimalSeparator (a '.' is accepted as well);
//     an integer from a fractional text is rounded half to even. String -> Boolean: "True"/"False" in any
//     case, or a number.
//   - number -> String: IntToStr / FloatToStr (15 significant digits, the current DecimalSeparator).
#include "Exceptions.h"
#include "Types.h"

#include <type_traits>

enum class TValueKind : uint8_t { Null, Boolean, Integer, Int64, Double, String };

class TValue {
public:
    TValue() = default;  // Null
    TValue(bool V) : FKind(TValueKind::Boolean), FInt(V ? 1 : 0) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TValue(T V) {
        if constexpr (std::is_signed_v<T> ? sizeof(T) <= 4 : sizeof(T) < 4) {
            FKind = TValueKind::Integer;
            FInt = V;
        } else {
            if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8)
                if (V > static_cast<T>(INT64_MAX)) throw EVariantOverflowError(QStringLiteral("Variant overflow"));
            const Int64 I = static_cast<Int64>(V);
            FKind = (I >= INT32_MIN && I <= INT32_MAX) ? TValueKind::Integer : TValueKind::Int64;
            FInt = I;
        }
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    TValue(T V) : TValue(static_cast<std::underlying_type_t<T>>(V)) {}
    TValue(double V) : FKind(TValueKind::Double), FDouble(V) {}
    TValue(float V) : TValue(static_cast<double>(V)) {}
    TValue(long double V) : TValue(static_cast<double>(V)) {}
    TValue(const String& V) : FKind(TValueKind::String), FString(V) {}
    TValue(const char* V) : TValue(QString::fromUtf8(V)) {}
    TValue(const char16_t* V) : TValue(QString::fromUtf16(V)) {}
    TValue(QChar V) : TValue(String(V)) {}

    static TValue Null() { return TValue(); }
    // An Int64 value even when it would fit an Integer.
    static TValue FromInt64(Int64 V) {
        TValue R;
        R.FKind = TValueKind::Int64;
        R.FInt = V;
        return R;
    }

    TValueKind Kind() const { return FKind; }
    bool IsNull() const { return FKind == TValueKind::Null; }
    bool IsNumeric() const {
        return FKind == TValueKind::Integer || FKind == TValueKind::Int64 || FKind == TValueKind::Double;
    }
    // Name of the kind, as messages show it ("Null", "Boolean", "Integer", "Int64", "Double", "String").
    String TypeName() const;

    bool AsBoolean() const;
    Integer AsInteger() const;
    Int64 AsInt64() const;
    double AsDouble() const;
    String AsString() const;

    // Same kind and same value (an Integer 1 and an Int64 1 are equal, a Double 1.0 is not).
    friend bool operator==(const TValue& A, const TValue& B);
    friend bool operator!=(const TValue& A, const TValue& B) { return !(A == B); }

private:
    [[noreturn]] void CastError(const char* Target) const;
    // The value as a whole number in Min..Max; Target names the type for the error messages.
    Int64 AsWholeNumber(const char* Target, Int64 Min, Int64 Max) const;

    TValueKind FKind = TValueKind::Null;
    Int64 FInt = 0;
    double FDouble = 0;
    String FString;
};
