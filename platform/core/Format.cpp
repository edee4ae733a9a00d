// Format: the class library's directives over an argument array.
#include "SysUtils.h"

#include <algorithm>

namespace {

// Expands the '%' directives of a format string with an array of arguments. Format walks the
// string once, copying literal runs and reading each directive as index, width, precision and type
// letter before it takes the value and pads the result. ArgIndex is the state that ties directives
// together: a value or a '*' moves it on, and an explicit index resets it. Arguments of the wrong
// kind are refused with EConvertError.
[[noreturn]] void InvalidFormat(const String& Fmt) {
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Fmt));
}

[[noreturn]] void ArgumentMissing(const String& Fmt) {
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(Fmt));
}

// Never cuts: a text as wide as Width or wider comes back whole.
String Pad(const String& S, int Width, bool Left) {
    if (Width <= S.size()) return S;
    const String Blanks(Width - S.size(), u' ');
    return Left ? S + Blanks : Blanks + S;
}

// Digits of a magnitude with at least Prec digits.
String MinDigits(String Digits, int Prec) {
    // Precision 5 turns 42 into 00042; the -1 that stands for no precision changes nothing.
    if (Digits.size() < Prec) Digits = String(Prec - Digits.size(), u'0') + Digits;
    return Digits;
}

}  // namespace

String Format(const String& Fmt, TConstArray Args, const TFormatSettings& Settings) {
    String R;
    R.reserve(Fmt.size() + 16);
    const qsizetype N = Fmt.size();
    size_t ArgIndex = 0;
    // Past the end this gives a null character, which matches no test, so the look-ahead below
    // needs no bounds checks.
    auto At = [&](qsizetype I) { return I < N ? Fmt.at(I) : QChar(); };
    auto IsDigit = [](QChar C) { return C.unicode() >= u'0' && C.unicode() <= u'9'; };
    auto NextArg = [&]() -> const TVarRec& {
        if (ArgIndex >= Args.size()) ArgumentMissing(Fmt);
        return Args[ArgIndex++];
    };
    // A number of the directive, or '*' taking an integer argument.
    auto ReadNumber = [&](qsizetype& I, int& Value) -> bool {
        if (At(I) == u'*') {
            const TVarRec& A = NextArg();
            if (A.Kind() != TVarRec::vtInteger) InvalidFormat(Fmt);
            Value = static_cast<int>(A.AsInt64());
            ++I;
            return true;
        }
        if (!IsDigit(At(I))) return false;
        long long V = 0;
        while (IsDigit(At(I))) {
            // The cap of 1048576 keeps V from overflowing however many digits follow.
            V = std::min<long long>(V * 10 + (At(I).unicode() - u'0'), 1 << 20);
            ++I;
        }
        Value = static_cast<int>(V);
        return true;
    };

    for (qsizetype I = 0; I < N;) {
        const QChar C = Fmt.at(I);
        if (C != u'%') {
            const qsizetype Next = Fmt.indexOf(u'%', I);
            const qsizetype End = Next < 0 ? N : Next;
            R += QStringView(Fmt).mid(I, End - I);
            I = End;
            continue;
        }
        ++I;
        if (At(I) == u'%') {
            R += u'%';
            ++I;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        int Number = 0;
        bool Left = false, HaveWidth = false;
        int Width = 0, Prec = -1;
        // Leading digits may be an index or a width, and only a ':' after them tells. In "%10d"
        // the position goes back here and they are read again as the width.
        const qsizetype Mark = I;
        if (ReadNumber(I, Number)) {
            if (At(I) == u':') {
                if (Number < 0) InvalidFormat(Fmt);
                // Indexes start at 0 and later directives go on from there: "%1:s %s" takes
                // arguments 1 and 2.
                ArgIndex = static_cast<size_t>(Number);
                ++I;
            } else if (Fmt.at(Mark) == u'*') {
                // Reading the star again would take a second argument, so this case does not go
                // back to Mark.
                Width = Number;  // '*' already took its argument
                HaveWidth = true;
            } else {
                I = Mark;  // the digits are the width
            }
        }
        if (!HaveWidth) {
            if (At(I) == u'-') {
                Left = true;
                ++I;
            }
            HaveWidth = ReadNumber(I, Width);
        }
        if (HaveWidth && Width < 0) {
            // A negative width from '*' aligns to the left.
            Left = true;
            Width = -Width;
        }
        if (At(I) == u'.') {
            ++I;
            // A point without digits means precision 0, unlike no point at all, which leaves -1.
            if (!ReadNumber(I, Prec)) Prec = 0;
        }
        if (I >= N) InvalidFormat(Fmt);
        const QChar Type = Fmt.at(I).toUpper();
        ++I;

        // Taken after those of the stars: "%*.*f" uses width, precision and value in that order.
        const TVarRec& A = NextArg();
        String S;
        switch (Type.unicode()) {
        case u'D':
        case u'U': {
            if (!A.IsInteger()) InvalidFormat(Fmt);
            Int64 V = A.AsInt64();
            bool Negative = false;
            uint64_t Magnitude;
            if (A.Kind() == TVarRec::vtUInt64 || Type == u'U') {
                // A 32-bit argument is cut to its own width first, so %u of -1 gives 4294967295
                // and not the 64-bit number.
                Magnitude = A.Kind() == TVarRec::vtInteger ? static_cast<uint32_t>(V) : static_cast<uint64_t>(V);
            } else {
                Negative = V < 0;
                // Negated as unsigned, since the smallest Int64 has no positive counterpart.
                Magnitude = Negative ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
            }
            // The zeros go in before the sign, so %.4d of -7 gives -0007.
            S = MinDigits(QString::number(Magnitude), Prec);
            if (Negative) S.prepend(u'-');
            break;
        }
        case u'X': {
            if (!A.IsInteger()) InvalidFormat(Fmt);
            const uint64_t V = A.Kind() == TVarRec::vtInteger ? static_cast<uint32_t>(A.AsInt64())
                                                              : static_cast<uint64_t>(A.AsInt64());
            S = MinDigits(QString::number(V, 16).toUpper(), Prec);
            break;
        }
        case u'E':
        case u'F':
        case u'G':
        case u'N':
        case u'M': {
            // Integers are not converted: %f with an integer argument raises.
            if (A.Kind() != TVarRec::vtExtended) InvalidFormat(Fmt);
            const Extended V = A.AsExtended();
            // A missing precision stays negative here and selects the defaults below. For E and G
            // it counts significant digits, for F, N and M decimals.
            const int P = std::min(Prec, 18);
            switch (Type.unicode()) {
            case u'E': S = FloatToStrF(V, ffExponent, P < 0 ? 15 : P, 3, Settings); break;
            case u'F': S = FloatToStrF(V, ffFixed, 18, P < 0 ? 2 : P, Settings); break;
            case u'G': S = FloatToStrF(V, ffGeneral, P < 0 ? 15 : P, 3, Settings); break;
            case u'N': S = FloatToStrF(V, ffNumber, 18, P < 0 ? 2 : P, Settings); break;
            default: S = FloatToStrF(V, ffCurrency, 18, P < 0 ? Settings.CurrencyDecimals : P, Settings); break;
            }
            break;
        }
        case u'S': {
            if (A.Kind() == TVarRec::vtString)
                S = A.AsString();
            else if (A.Kind() == TVarRec::vtChar)
                S = String(A.AsChar());
            else
                InvalidFormat(Fmt);
            // For strings the precision is a maximum length: %.3s of "abcdef" gives "abc".
            if (Prec >= 0 && Prec < S.size()) S.truncate(Prec);
            break;
        }
        case u'P': {
            if (A.Kind() != TVarRec::vtPointer) InvalidFormat(Fmt);
            // Two digits per byte, so 16 where pointers have 64 bits.
            S = MinDigits(QString::number(static_cast<uint64_t>(A.AsInt64()), 16).toUpper(),
                          static_cast<int>(sizeof(void*) * 2));
            break;
        }
        default:
            InvalidFormat(Fmt);
        }
        // The width is filled with blanks only; in "%05d" the zero is just part of the number 5.
        R += Pad(S, Width, Left);
    }
    return R;
}

TFormatSettings NumberFormatSettings();  // SysUtils.cpp

String Format(const String& Fmt, TConstArray Args) { return Format(Fmt, Args, NumberFormatSettings()); }
