/*
 * Converts a variant value that holds one kind at a time to a Boolean, whole number, double or
 * text, and compares two such values. Each conversion switches on FKind and reads the one field
 * that belongs to it: FInt for Boolean and both integer kinds, FDouble or FString. Text is parsed
 * on demand, with the process-wide DecimalSeparator tried first. A value of the wrong kind or
 * unreadable text, Null included, ends in CastError, while a number outside the target range ends
 * in Overflow.
 */
#include "Value.h"

#include "SysUtils.h"

#include <cmath>
#include <limits>

namespace {
const char* KindName(TValueKind K) {
    switch (K) {
        case TValueKind::Null: return "Null";
        case TValueKind::Boolean: return "Boolean";
        case TValueKind::Integer: return "Integer";
        case TValueKind::Int64: return "Int64";
        case TValueKind::Double: return "Double";
        case TValueKind::String: return "String";
    }
    return "Unknown";
}

// The text of a number as typed by the user or stored by a program: the current decimal separator, or a
// point, which files and scripts use whatever the locale.
bool ParseFloatText(const String& Text, double& Value) {
    const String S = Text.trimmed();
    if (S.isEmpty()) return false;
    if (TryStrToFloat(S, Value)) return true;
    // Retried only if the text has a point and no current separator: with ',' as separator "1.5"
    // becomes "1,5" and gives 1.5, while "1.234,5" fails rather than being guessed at.
    if (DecimalSeparator != QLatin1Char('.') && S.contains(QLatin1Char('.')) && !S.contains(DecimalSeparator)) {
        String T = S;
        T.replace(QLatin1Char('.'), DecimalSeparator);
        return TryStrToFloat(T, Value);
    }
    return false;
}

[[noreturn]] void Overflow(TValueKind From, const char* To) {
    throw EVariantOverflowError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                                    .arg(QLatin1String(KindName(From)), QLatin1String(To)));
}

// Half to even, as Round; Target names the type for the overflow message.
Int64 RoundToInt64(double D, TValueKind From, const char* Target, Int64 Min, Int64 Max) {
    if (!std::isfinite(D)) Overflow(From, Target);
    const double R = std::nearbyint(D);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (R < static_cast<double>(Min) || R >= 9223372036854775808.0) Overflow(From, Target);
    const Int64 I = static_cast<Int64>(R);
    if (I < Min || I > Max) Overflow(From, Target);
    return I;
}
}  // namespace

String TValue::TypeName() const { return QLatin1String(KindName(FKind)); }

// The conversions end on this call without a return value, so it must always throw.
void TValue::CastError(const char* Target) const {
    throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                    .arg(TypeName(), QLatin1String(Target)));
}

bool TValue::AsBoolean() const {
    switch (FKind) {
        case TValueKind::Boolean:
        case TValueKind::Integer:
        case TValueKind::Int64: return FInt != 0;
        case TValueKind::Double: return FDouble != 0;
        case TValueKind::String: {
            const String S = FString.trimmed();
            if (S.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
            if (S.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
            double D;
            // Any other text counts as a number: "0" is false, "2" is true.
            if (ParseFloatText(S, D)) return D != 0;
            CastError("Boolean");
        }
        case TValueKind::Null: break;
    }
    CastError("Boolean");
}

Int64 TValue::AsWholeNumber(const char* Target, Int64 Min, Int64 Max) const {
    switch (FKind) {
        // True is -1 as a number, here and in AsDouble, though any nonzero number reads back as
        // True.
        case TValueKind::Boolean: return FInt ? -1 : 0;
        case TValueKind::Integer:
        case TValueKind::Int64:
            if (FInt < Min || FInt > Max) Overflow(FKind, Target);
            return FInt;
        case TValueKind::Double: return RoundToInt64(FDouble, FKind, Target, Min, Max);
        case TValueKind::String: {
            Int64 I;
            // Whole-number text is tried first because a double is exact only up to 2^53:
            // "9007199254740993" would lose its last digit. Text such as "2.5" or "1E3" goes on to
            // the double and is rounded.
            if (TryStrToInt64(FString.trimmed(), I)) {
                if (I < Min || I > Max) Overflow(FKind, Target);
                return I;
            }
            double D;
            if (ParseFloatText(FString, D)) return RoundToInt64(D, FKind, Target, Min, Max);
            CastError(Target);
        }
        case TValueKind::Null: break;
    }
    CastError(Target);
}

Int64 TValue::AsInt64() const {
    return AsWholeNumber("Int64", std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max());
}

Integer TValue::AsInteger() const {
    // The range is already checked, so the narrowing cast loses nothing.
    return static_cast<Integer>(
        AsWholeNumber("Integer", std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

double TValue::AsDouble() const {
    switch (FKind) {
        case TValueKind::Boolean: return FInt ? -1.0 : 0.0;
        case TValueKind::Integer:
        // Beyond 2^53 the nearest double is returned, without an error.
        case TValueKind::Int64: return static_cast<double>(FInt);
        case TValueKind::Double: return FDouble;
        case TValueKind::String: {
            double D;
            if (ParseFloatText(FString, D)) return D;
            CastError("Double");
        }
        case TValueKind::Null: break;
    }
    CastError("Double");
}

String TValue::AsString() const {
    switch (FKind) {
        case TValueKind::Boolean: return FInt ? QStringLiteral("True") : QStringLiteral("False");
        case TValueKind::Integer:
        case TValueKind::Int64: return QString::number(FInt);
        // At most 15 significant digits with the current separator, so the text may not read back
        // as the same double.
        case TValueKind::Double: return FloatToStr(FDouble);
        case TValueKind::String: return FString;
        case TValueKind::Null: break;
    }
    CastError("String");
}

// Integer and Int64 compare by value across the two kinds; otherwise different kinds are unequal,
// so Integer 1 differs from Double 1.0. Null equals Null, NaN does not equal itself, and strings
// compare case-sensitively.
bool operator==(const TValue& A, const TValue& B) {
    const bool AInt = A.FKind == TValueKind::Integer || A.FKind == TValueKind::Int64;
    const bool BInt = B.FKind == TValueKind::Integer || B.FKind == TValueKind::Int64;
    if (AInt && BInt) return A.FInt == B.FInt;
    if (A.FKind != B.FKind) return false;
    switch (A.FKind) {
        case TValueKind::Null: return true;
        case TValueKind::Boolean: return A.FInt == B.FInt;
        case TValueKind::Double: return A.FDouble == B.FDouble;
        case TValueKind::String: return A.FString == B.FString;
        default: return false;
    }
}
