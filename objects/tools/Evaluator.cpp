/*
 * Computes a typed formula by recursive descent over a cleaned copy of its text. Evaluate fills a
 * stack buffer and checks signs and parenthesis counts, then Expression and Operand advance one
 * shared position through it, and a parenthesised group goes back into Expression as a smaller
 * view. Errors travel as two private exception types that EvaluateFloat catches and passes to
 * Report. The integer variants add limits and an empty value through EvaluateClamped. CheckResult
 * is shared and cleared by every evaluation, so a caller must read it before the next one.
 */
#include "Evaluator.h"

#include "objects/tools/Checks.h"
#include "objects/tools/MathHelpers.h"
#include "objects/tools/Tools.h"

#include <charconv>
#include <cmath>

namespace {
constexpr qsizetype BufferSize = 512;

// Ends the evaluation with a message; FloatArg or TextArg fills its placeholder.
struct TEvalError {
    Integer Id;
    enum { None, Text, Float } ArgKind = None;
    String TextArg;
    double FloatArg = 0;
};

// An overflow, an invalid operation or anything else that is not a number any more (error 20065 with the
// whole text).
struct TArithmeticFault {};

[[noreturn]] void Fail(Integer Id) { throw TEvalError{Id, TEvalError::None, String(), 0}; }
// Arg views Evaluate's stack buffer or a local of Expression. Both are gone when EvaluateFloat
// catches the error, so the text is copied here.
[[noreturn]] void Fail(Integer Id, QStringView Arg) { throw TEvalError{Id, TEvalError::Text, Arg.toString()}; }
[[noreturn]] void FailFloat(Integer Id, double Arg) { throw TEvalError{Id, TEvalError::Float, String(), Arg}; }

// The test follows the narrowing to double, so a product that fits long double but not double,
// such as 1E200*1E200, is caught too.
double Checked(long double X) {
    const double D = double(X);
    if (!std::isfinite(D)) throw TArithmeticFault();
    return D;
}

bool IsDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }
bool IsSign(QChar C) { return C == QLatin1Char('+') || C == QLatin1Char('-'); }
// ")" is left out because Operand looks for the matching one itself. A stray one stays in its
// token and spoils the number: "2)+(3" fails on "2)".
bool IsDelimiter(QChar C) {
    switch (C.unicode()) {
    case '(': case '*': case '+': case '-': case '/': case '^': return true;
    default: return false;
    }
}

// One number: an optional sign, digits, an optional "." with digits (digits may be missing on one side),
// an optional exponent (E or e, an optional sign, at least one digit), and nothing else.
bool ParseNumber(QStringView V, double& Out) {
    qsizetype I = 0;
    const qsizetype N = V.size();
    if (I < N && IsSign(V[I])) ++I;
    qsizetype Digits = 0;
    while (I < N && IsDigit(V[I])) ++I, ++Digits;
    if (I < N && V[I] == QLatin1Char('.')) {
        ++I;
        while (I < N && IsDigit(V[I])) ++I, ++Digits;
    }
    // "5." and ".5" pass; a lone "." or a lone sign does not.
    if (Digits == 0) return false;
    if (I < N && (V[I] == QLatin1Char('E') || V[I] == QLatin1Char('e'))) {
        ++I;
        if (I < N && IsSign(V[I])) ++I;
        qsizetype ExpDigits = 0;
        while (I < N && IsDigit(V[I])) ++I, ++ExpDigits;
        if (ExpDigits == 0) return false;
    }
    if (I != N) return false;
    QByteArray Ascii = V.toLatin1();
    // std::from_chars accepts a leading minus but no leading plus.
    if (Ascii.startsWith('+')) Ascii.remove(0, 1);
    long double X = 0;
    const auto R = std::from_chars(Ascii.constData(), Ascii.constData() + Ascii.size(), X);
    // The syntax is already proven here, so an error means a number out of range. It ends the
    // evaluation instead of returning false, which would make Operand try a shorter token.
    if (R.ec != std::errc()) throw TArithmeticFault();
    Out = Checked(X);
    return true;
}

double Pow(double Base, double Exponent) {
    try {
        return Checked(Power(Base, Exponent));
    } catch (const EMathError&) {
        throw TArithmeticFault();
    }
}

double Expression(QStringView B);

// The characters from Pos up to the next of "(*+-/^" or the end; the first character always belongs.
QStringView TokenAt(QStringView B, qsizetype Pos) {
    qsizetype End = Pos + 1;
    while (End < B.size() && !IsDelimiter(B[End])) ++End;
    return B.mid(Pos, End - Pos);
}

double Operand(QStringView B, qsizetype& Pos) {
    const QStringView Rest = B.mid(Pos);
    double Value;
    // The whole rest is tried first because TokenAt cuts at a sign. In "2+1E-5" the rest "1E-5" is
    // read as one number, while "1E-5+2" comes down to the token "1E" and fails.
    if (ParseNumber(Rest, Value)) {
        Pos = B.size();
        return Value;
    }
    if (Rest.isEmpty()) Fail(20067);
    const QChar First = Rest[0];
    // A wrong first character reports the whole rest ("abc+1"), a wrong number further down only
    // its token ("2a" in "2a+1").
    if (First != QLatin1Char('(') && !IsSign(First) && First != QLatin1Char('.') && !IsDigit(First)) Fail(20065, Rest);
    bool Negate = false;
    if (IsSign(First)) {
        Negate = First == QLatin1Char('-');
        if (++Pos >= B.size()) Fail(20067);
    }
    if (B[Pos] == QLatin1Char('(')) {
        qsizetype Depth = 0, Close = -1;
        // Depth finds the partner of the first parenthesis, not just the next ")". In
        // "((1+2)*3)+4" it runs 1, 2, 1, 0 and stops at index 8, leaving "+4" to the caller.
        for (qsizetype I = Pos; I < B.size(); ++I) {
            if (B[I] == QLatin1Char('('))
                ++Depth;
            else if (B[I] == QLatin1Char(')') && --Depth == 0) {
                Close = I;
                break;
            }
        }
        if (Close < 0) throw TArithmeticFault();
        const QStringView Group = B.mid(Pos + 1, Close - Pos - 1);
        if (Group.isEmpty()) Fail(20067);
        if (TokenAt(Group, 0).size() == Group.size()) {
            if (!ParseNumber(Group, Value)) Fail(20065, Group);
        } else {
            // The group is a view of its own, so the attempt to read the whole rest ends at its
            // border: "(1E-5)*2" works.
            Value = Expression(Group);
        }
        Pos = Close + 1;
    } else {
        const QStringView Token = TokenAt(B, Pos);
        if (!ParseNumber(Token, Value)) Fail(20065, Token);
        Pos += Token.size();
    }
    return Negate ? -Value : Value;
}

double Expression(QStringView B) {
    qsizetype Pos = 0;
    double Left = Operand(B, Pos);
    // Each round adds one operator and its finished right side to Left. For "1+2^2*3" Right goes
    // 2, 4, 12 and Left becomes 13.
    while (Pos < B.size()) {
        const QChar Op = B[Pos++];
        if (!IsDelimiter(Op) || Op == QLatin1Char('(')) Fail(20068, QStringView(&Op, 1));
        if (Pos >= B.size()) Fail(20067);
        double Right = Operand(B, Pos);
        while (Pos < B.size() && B[Pos] == QLatin1Char('^')) {
            ++Pos;
            const double T = Operand(B, Pos);
            // A negative base is refused even for a whole exponent: 2*-3^2 stops here with -3.
            if (Right < 0) FailFloat(20070, Right);
            Right = Pow(Right, T);
        }
        // This chain takes bare operands, so a "^" after them is left to the outer loop and raises
        // everything so far: 1+2*3^2 gives 7, then 49.
        while (Pos < B.size() && (B[Pos] == QLatin1Char('*') || B[Pos] == QLatin1Char('/'))) {
            const QChar Op2 = B[Pos++];
            const double T = Operand(B, Pos);
            if (Op2 == QLatin1Char('*')) {
                Right = Checked((long double)Right * T);
            } else {
                if (T == 0) Fail(20069);
                Right = Checked((long double)Right / T);
            }
        }
        switch (Op.unicode()) {
        case '+': Left = Checked((long double)Left + Right); break;
        case '-': Left = Checked((long double)Left - Right); break;
        // "*" and "/" get here only as the first operator of an expression, since the chain above
        // consumes the later ones.
        case '*': Left = Checked((long double)Left * Right); break;
        case '/':
            if (Right == 0) Fail(20069);
            Left = Checked((long double)Left / Right);
            break;
        case '^':
            if (Left < 0) FailFloat(20070, Left);
            Left = Pow(Left, Right);
            break;
        }
    }
    return Left;
}

void Report(const String& Text, const TEvalError& E) {
    String Message;
    switch (E.ArgKind) {
    case TEvalError::None:
        Message = LoadMessageText(E.Id, {});
        ShowErrorFmt(E.Id, {});
        break;
    case TEvalError::Text:
        Message = LoadMessageText(E.Id, {E.TextArg});
        ShowErrorFmt(E.Id, {E.TextArg});
        break;
    case TEvalError::Float:
        Message = LoadMessageText(E.Id, {E.FloatArg});
        ShowErrorFmt(E.Id, {E.FloatArg});
        break;
    }
    // Cleared and filled only after the message call has returned, so the final content is what is
    // set here.
    CheckResult->Clear();
    if (E.Id == 20065) {
        CheckResult->SetKind(ckBadText);
    } else {
        CheckResult->SetKind(ckEvalError);
        CheckResult->EvalMessage = Message;
    }
    CheckResult->InputText = Text;
    CheckResult->ValueType = cvtFloat;
}

double Evaluate(const String& Text) {
    // The work buffer: the first 512 characters, without the one leading "=", "," read as ".", no spaces.
    char16_t Buffer[BufferSize];
    qsizetype Length = 0;
    // The limit counts source characters, spaces included, so Length cannot pass the end of
    // Buffer.
    const qsizetype N = std::min(Text.size(), BufferSize);
    qsizetype First = 0;
    while (First < N && Text[First] == QLatin1Char(' ')) ++First;
    for (qsizetype I = 0; I < N; ++I) {
        QChar C = Text[I];
        // Dropping spaces joins digits: "1 000" is 1000. A later "=" is kept and fails as part of
        // a number.
        if (C == QLatin1Char(' ') || (I == First && C == QLatin1Char('='))) continue;
        // Both separators become points, so "1,234.5" turns into "1.234.5" and is refused.
        if (C == QLatin1Char(',')) C = QLatin1Char('.');
        Buffer[Length++] = C.unicode();
    }
    const QStringView B(Buffer, Length);
    // Reached by a text such as "=" alone; blank texts have already returned in EvaluateFloat.
    if (B.isEmpty()) throw TArithmeticFault();
    // Operand would accept a sign after an operator, so without this loop 5--3 would give 8.
    for (qsizetype I = 0; I + 1 < B.size(); ++I)
        if (IsSign(B[I]) && IsSign(B[I + 1])) Fail(20066, B.mid(I, 2));
    // Equal counts say nothing about order: ")2(" passes here and is refused by Operand.
    const qsizetype Open = B.count(QLatin1Char('(')), Close = B.count(QLatin1Char(')'));
    if (Open > Close) Fail(20063);
    if (Open < Close) Fail(20064);
    const double Value = Expression(B);
    // A result equal to the empty value cannot be told from no value: it is out of range.
    if (Value == EmptyFloat) throw TArithmeticFault();
    return Value;
}

// A failed and a blank text both store Empty, and only the result tells them apart. The limits are
// tested before the cast because converting a double outside the range of T is undefined.
template <class T> bool EvaluateClamped(const String& Text, T& Value, T Empty, double Low, double High) {
    double D;
    const bool Ok = EvaluateFloat(Text, D);
    if (D == EmptyFloat)
        Value = Empty;
    else if (D > High)
        Value = T(High);
    else if (D < Low)
        Value = T(Low);
    else
        Value = T(Round(D));
    return Ok;
}
}  // namespace

bool EvaluateFloat(const String& Text, double& Value) {
    Value = EmptyFloat;
    CheckResult->Clear();
    if (IsBlank(Text)) return true;
    try {
        Value = Evaluate(Text);
        return true;
    } catch (const TEvalError& E) {
        Report(Text, E);
    } catch (const TArithmeticFault&) {
        Report(Text, TEvalError{20065, TEvalError::Text, Text});
    } catch (const Exception&) {
        Report(Text, TEvalError{20065, TEvalError::Text, Text});
    }
    Value = EmptyFloat;
    return false;
}

bool EvaluateInt(const String& Text, Integer& Value) {
    return EvaluateClamped<Integer>(Text, Value, EmptyInt, -2147483646.0, 2147483647.0);
}

// 0xFFFF is both the empty value and the upper limit, so 70000 and a blank text give the same
// Value, both with true. EvaluateByte does the same with 255.
bool EvaluateWord(const String& Text, Word& Value) { return EvaluateClamped<Word>(Text, Value, 0xFFFF, 0, 65535); }

bool EvaluateLongWord(const String& Text, LongWord& Value) {
    return EvaluateClamped<LongWord>(Text, Value, 0xFFFFFFFFu, 0, 4294967295.0);
}

bool EvaluateByte(const String& Text, Byte& Value) { return EvaluateClamped<Byte>(Text, Value, 255, 0, 255); }

bool EvaluateIntMsg(const String& Text, bool ShowMessages, Integer& Value) {
    // The named object lives until the return, so it covers messages shown inside EvaluateInt.
    TMessagesEnabledScope Scope(ShowMessages);
    return EvaluateInt(Text, Value);
}

bool EvaluateIntWithSuffix(const String& Text, bool ShowMessages, QChar Suffix, Integer& Value) {
    TMessagesEnabledScope Scope(ShowMessages);
    if (Suffix == QLatin1Char(' ')) return EvaluateInt(Text, Value);
    // Exactly one character is removed, and what remains may be a formula: "50+45%" gives 95. "95%
    // " with a space at the end is refused. Errors in the remainder are recorded without the
    // suffix.
    if (!Text.isEmpty() && Text.back() == Suffix) return EvaluateInt(Text.chopped(1), Value);
    // No evaluation runs on this path, so the result record is cleared and filled here.
    CheckResult->Clear();
    CheckResult->SetKind(ckBadText);
    CheckResult->ValueType = cvtInteger;
    CheckResult->InputText = Text;
    ShowErrorFmt(10127, {Text});
    return false;
}
