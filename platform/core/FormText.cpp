// The text form of form resources: parser and printer.
#include "FormResources.h"

#include <charconv>
#include <cstring>

namespace {
bool IsIdentStart(QChar C) {
    const char16_t U = C.unicode();
    return (U >= u'A' && U <= u'Z') || (U >= u'a' && U <= u'z') || U == u'_';
}
bool IsIdentChar(QChar C) { return IsIdentStart(C) || (C.unicode() >= u'0' && C.unicode() <= u'9'); }
bool IsDigit(QChar C) { return C.unicode() >= u'0' && C.unicode() <= u'9'; }
bool IsHexDigit(QChar C) {
    const char16_t U = C.unicode();
    return IsDigit(C) || (U >= u'A' && U <= u'F') || (U >= u'a' && U <= u'f');
}

class TFormParser {
public:
    explicit TFormParser(const String& Text) : S(Text) {
        if (S.startsWith(QChar(0xFEFF))) Pos = 1;
    }

    TFormObject ParseRoot() {
        SkipSpace();
        TFormObject O = ParseObject();
        SkipSpace();
        if (!AtEnd()) Error(QStringLiteral("Text after the last 'end'"));
        return O;
    }

private:
    const String& S;
    int Pos = 0;
    int Line = 1;
    // Objects, lists and collections inside each other: bounded, so that a small damaged or hostile
    // text cannot exhaust the stack of this recursive reader (or of the writers of its tree).
    static constexpr int MaxNesting = 256;
    int Nesting = 0;
    struct TNestingGuard {
        TFormParser& P;
        explicit TNestingGuard(TFormParser& AP) : P(AP) {
            if (++P.Nesting > MaxNesting) {
                --P.Nesting;
                P.Error(QStringLiteral("Nesting deeper than %1 levels").arg(MaxNesting));
            }
        }
        ~TNestingGuard() { --P.Nesting; }
    };

    bool AtEnd() const { return Pos >= S.size(); }
    QChar Peek(int Ahead = 0) const { return Pos + Ahead < S.size() ? S.at(Pos + Ahead) : QChar(); }
    QChar Next() {
        const QChar C = S.at(Pos++);
        if (C == QLatin1Char('\n')) ++Line;
        return C;
    }

    [[noreturn]] void Error(const String& Message) const {
        throw EReadError(QStringLiteral("%1 on line %2").arg(Message).arg(Line));
    }

    void SkipSpace() {
        while (!AtEnd()) {
            const QChar C = Peek();
            if (C == QLatin1Char('\n') || C == QLatin1Char('\r') || C == QLatin1Char(' ') || C == QLatin1Char('\t'))
                Next();
            else
                break;
        }
    }

    void Expect(QChar C) {
        SkipSpace();
        if (Peek() != C) Error(QStringLiteral("'%1' expected").arg(C));
        Next();
    }

    String ReadIdent(bool Dotted) {
        SkipSpace();
        if (!IsIdentStart(Peek())) Error(QStringLiteral("Identifier expected"));
        const int Start = Pos;
        for (;;) {
            while (IsIdentChar(Peek())) Next();
            if (Dotted && Peek() == QLatin1Char('.') && IsIdentStart(Peek(1))) {
                Next();
                continue;
            }
            break;
        }
        return S.mid(Start, Pos - Start);
    }

    // The word at the current position when it stands as a keyword (not followed by '=' or '.', as a
    // property of that name would be); empty otherwise.
    QStringView KeywordHere() const {
        if (AtEnd() || !IsIdentStart(S.at(Pos))) return QStringView();
        int P = Pos;
        while (P < S.size() && IsIdentChar(S.at(P))) ++P;
        const QStringView Word = QStringView(S).mid(Pos, P - Pos);
        while (P < S.size() && (S.at(P) == QLatin1Char(' ') || S.at(P) == QLatin1Char('\t'))) ++P;
        if (P < S.size() && (S.at(P) == QLatin1Char('=') || S.at(P) == QLatin1Char('.'))) return QStringView();
        return Word;
    }
    static bool Is(QStringView Word, QLatin1StringView Keyword) {
        return Word.size() == Keyword.size() && Word.compare(Keyword, Qt::CaseInsensitive) == 0;
    }
    // True when the next word is the keyword (not a property of that name).
    bool AtKeyword(QLatin1StringView Word) const { return Is(KeywordHere(), Word); }

    int ReadPosition() {
        SkipSpace();
        if (Peek() != QLatin1Char('[')) return -1;
        Next();
        SkipSpace();
        const int Start = Pos;
        while (IsDigit(Peek())) Next();
        if (Start == Pos) Error(QStringLiteral("Number expected"));
        const int N = S.mid(Start, Pos - Start).toInt();
        Expect(QLatin1Char(']'));
        return N;
    }

    TFormObject ParseObject() {
        TNestingGuard Guard(*this);
        TFormObject O;
        O.Line = Line;
        const String Kw = ReadIdent(false);
        if (Kw.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
            O.Kind = fkObject;
        else if (Kw.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0)
            O.Kind = fkInherited;
        else if (Kw.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0)
            O.Kind = fkInline;
        else
            Error(QStringLiteral("'object' expected"));
        const String First = ReadIdent(false);
        SkipSpace();
        if (Peek() == QLatin1Char(':')) {
            Next();
            O.Name = First;
            O.ClassName = ReadIdent(false);
        } else {
            O.ClassName = First;
        }
        O.Position = ReadPosition();
        for (;;) {
            SkipSpace();
            if (AtEnd()) Error(QStringLiteral("'end' expected"));
            const QStringView Kw = KeywordHere();
            if (Is(Kw, QLatin1StringView("end"))) {
                ReadIdent(false);
                return O;
            }
            if (Is(Kw, QLatin1StringView("object")) || Is(Kw, QLatin1StringView("inherited")) ||
                Is(Kw, QLatin1StringView("inline"))) {
                O.Children.push_back(ParseObject());
                continue;
            }
            O.Properties.push_back(ParseProperty());
        }
    }

    TFormProperty ParseProperty() {
        TFormProperty P;
        P.Line = Line;
        P.Name = ReadIdent(true);
        Expect(QLatin1Char('='));
        P.Value = ParseValue();
        return P;
    }

    TFormValue ParseValue() {
        SkipSpace();
        const QChar C = Peek();
        if (C == QLatin1Char('\'') || C == QLatin1Char('#')) return TFormValue::MakeText(ParseString());
        if (C == QLatin1Char('-') || C == QLatin1Char('+') || C == QLatin1Char('$') || IsDigit(C)) return ParseNumber();
        if (C == QLatin1Char('[')) return ParseSet();
        if (C == QLatin1Char('(')) return ParseList();
        if (C == QLatin1Char('<')) return ParseCollection();
        if (C == QLatin1Char('{')) return ParseBinary();
        if (IsIdentStart(C)) {
            const String Id = ReadIdent(true);
            if (Id.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return TFormValue::MakeBoolean(true);
            if (Id.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return TFormValue::MakeBoolean(false);
            TFormValue V;
            if (Id.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
                V.Type = vaNil;
                return V;
            }
            if (Id.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
                V.Type = vaNull;
                return V;
            }
            return TFormValue::MakeIdent(Id);
        }
        if (AtEnd()) Error(QStringLiteral("Value expected"));
        Error(QStringLiteral("Invalid character '%1'").arg(C));
    }

    String ParseString() {
        String Result;
        for (;;) {
            // One string token: quoted parts and #codes with nothing between them.
            bool Any = false;
            for (;;) {
                if (Peek() == QLatin1Char('\'')) {
                    Any = true;
                    Next();
                    for (;;) {
                        // The characters up to the next quote in one piece.
                        const int Start = Pos;
                        const QChar* P = S.constData() + Pos;
                        const QChar* End = S.constData() + S.size();
                        while (P < End && *P != QLatin1Char('\'') && *P != QLatin1Char('\n') && *P != QLatin1Char('\r'))
                            ++P;
                        Pos = static_cast<int>(P - S.constData());
                        Result += QStringView(S).mid(Start, Pos - Start);
                        if (AtEnd() || Peek() != QLatin1Char('\'')) Error(QStringLiteral("Unterminated string"));
                        Next();
                        if (Peek() == QLatin1Char('\'')) {
                            Next();
                            Result += QLatin1Char('\'');
                            continue;
                        }
                        break;
                    }
                } else if (Peek() == QLatin1Char('#')) {
                    Any = true;
                    Next();
                    uint32_t Code = 0;
                    int Digits = 0;
                    if (Peek() == QLatin1Char('$')) {
                        Next();
                        while (IsHexDigit(Peek()) && Digits < 8) {
                            Code = Code * 16 + static_cast<uint32_t>(QString(Next()).toUInt(nullptr, 16));
                            ++Digits;
                        }
                    } else {
                        while (IsDigit(Peek()) && Digits < 8) {
                            Code = Code * 10 + static_cast<uint32_t>(Next().unicode() - u'0');
                            ++Digits;
                        }
                    }
                    if (Digits == 0 || Code > 0x10FFFF) Error(QStringLiteral("Invalid character code"));
                    const char32_t C32 = Code;
                    Result += QString::fromUcs4(&C32, 1);
                } else {
                    break;
                }
            }
            if (!Any) Error(QStringLiteral("String expected"));
            // `+` continues the string, usually on the next line.
            const int SavePos = Pos, SaveLine = Line;
            SkipSpace();
            if (Peek() == QLatin1Char('+')) {
                Next();
                SkipSpace();
                continue;
            }
            Pos = SavePos;
            Line = SaveLine;
            return Result;
        }
    }

    TFormValue ParseNumber() {
        const int Start = Pos;
        bool Negative = false;
        if (Peek() == QLatin1Char('-') || Peek() == QLatin1Char('+')) {
            Negative = Next() == QLatin1Char('-');
            SkipSpace();
        }
        if (Peek() == QLatin1Char('$')) {
            Next();
            const int HexStart = Pos;
            while (IsHexDigit(Peek())) Next();
            if (HexStart == Pos || Pos - HexStart > 16) Error(QStringLiteral("Invalid number"));
            bool Ok = false;
            const uint64_t U = S.mid(HexStart, Pos - HexStart).toULongLong(&Ok, 16);
            if (!Ok) Error(QStringLiteral("Invalid number"));
            // Negated as unsigned: -$8000000000000000 is the smallest Int64, not an overflow.
            return TFormValue::MakeInteger(static_cast<Int64>(Negative ? 0 - U : U));
        }
        const int DigitsStart = Pos;
        while (IsDigit(Peek())) Next();
        bool IsFloat = false;
        if (Peek() == QLatin1Char('.') && IsDigit(Peek(1))) {
            IsFloat = true;
            Next();
            while (IsDigit(Peek())) Next();
        }
        if ((Peek() == QLatin1Char('E') || Peek() == QLatin1Char('e')) &&
            (IsDigit(Peek(1)) || ((Peek(1) == QLatin1Char('-') || Peek(1) == QLatin1Char('+')) && IsDigit(Peek(2))))) {
            IsFloat = true;
            Next();
            if (Peek() == QLatin1Char('-') || Peek() == QLatin1Char('+')) Next();
            while (IsDigit(Peek())) Next();
        }
        if (DigitsStart == Pos) Error(QStringLiteral("Invalid number"));
        const int DigitsEnd = Pos;
        TValueType FloatType = vaExtended;
        if (Peek() == QLatin1Char('s') || Peek() == QLatin1Char('S')) FloatType = vaSingle;
        else if (Peek() == QLatin1Char('c') || Peek() == QLatin1Char('C')) FloatType = vaCurrency;
        else if (Peek() == QLatin1Char('d') || Peek() == QLatin1Char('D')) FloatType = vaDate;
        if (FloatType != vaExtended) {
            IsFloat = true;
            Next();
        }
        if (IsIdentChar(Peek())) Error(QStringLiteral("Invalid number"));
        if (!IsFloat) {
            // Digits only here; more than 19 of them (after leading zeros) cannot fit.
            uint64_t V = 0;
            bool Overflow = false;
            for (int I = DigitsStart; I < DigitsEnd; ++I) {
                const uint64_t D = S.at(I).unicode() - u'0';
                if (V > (UINT64_MAX - D) / 10) Overflow = true;
                V = V * 10 + D;
            }
            if (Overflow || V > (Negative ? uint64_t(1) << 63 : uint64_t(INT64_MAX))) {
                Pos = Start;
                Error(QStringLiteral("Integer out of range"));
            }
            return TFormValue::MakeInteger(static_cast<Int64>(Negative ? 0 - V : V));
        }
        const QByteArray Text = S.mid(DigitsStart, DigitsEnd - DigitsStart).toLatin1();
        long double V = 0;
        const auto R = std::from_chars(Text.constData(), Text.constData() + Text.size(), V);
        if (R.ec != std::errc()) Error(QStringLiteral("Invalid number"));
        return TFormValue::MakeFloat(Negative ? -V : V, FloatType);
    }

    TFormValue ParseSet() {
        TFormValue V;
        V.Type = vaSet;
        Next();
        SkipSpace();
        if (Peek() == QLatin1Char(']')) {
            Next();
            return V;
        }
        for (;;) {
            SkipSpace();
            if (IsDigit(Peek())) {
                const int Start = Pos;
                while (IsDigit(Peek())) Next();
                V.Names.push_back(S.mid(Start, Pos - Start));
            } else {
                V.Names.push_back(ReadIdent(false));
            }
            SkipSpace();
            if (Peek() == QLatin1Char(',')) {
                Next();
                continue;
            }
            Expect(QLatin1Char(']'));
            return V;
        }
    }

    TFormValue ParseList() {
        TNestingGuard Guard(*this);
        TFormValue V;
        V.Type = vaList;
        Next();
        for (;;) {
            SkipSpace();
            if (Peek() == QLatin1Char(')')) {
                Next();
                return V;
            }
            if (AtEnd()) Error(QStringLiteral("')' expected"));
            V.Items.push_back(ParseValue());
        }
    }

    TFormValue ParseCollection() {
        TNestingGuard Guard(*this);
        TFormValue V;
        V.Type = vaCollection;
        Next();
        for (;;) {
            SkipSpace();
            if (Peek() == QLatin1Char('>')) {
                Next();
                return V;
            }
            if (!AtKeyword(QLatin1StringView("item"))) Error(QStringLiteral("'item' expected"));
            ReadIdent(false);
            ReadPosition();  // an item order index carries nothing the items' order does not
            TFormItem Item;
            for (;;) {
                SkipSpace();
                if (AtEnd()) Error(QStringLiteral("'end' expected"));
                if (AtKeyword(QLatin1StringView("end"))) {
                    ReadIdent(false);
                    break;
                }
                Item.Properties.push_back(ParseProperty());
            }
            V.Collection.push_back(std::move(Item));
        }
    }

    TFormValue ParseBinary() {
        Next();
        QByteArray Hex;
        for (;;) {
            SkipSpace();
            if (AtEnd()) Error(QStringLiteral("'}' expected"));
            const QChar C = Next();
            if (C == QLatin1Char('}')) break;
            if (!IsHexDigit(C)) Error(QStringLiteral("Invalid binary data"));
            Hex.append(static_cast<char>(C.unicode()));
        }
        if (Hex.size() % 2) Error(QStringLiteral("Odd number of hex digits in binary data"));
        return TFormValue::MakeBinary(QByteArray::fromHex(Hex));
    }
};

const int LineLength = 64;

String Spaces(int N) { return String(N, QLatin1Char(' ')); }

// One string as quoted parts and #codes.
String QuoteString(const String& S) {
    if (S.isEmpty()) return QStringLiteral("''");
    String R;
    bool InQuote = false;
    for (QChar C : S) {
        const char16_t U = C.unicode();
        const bool Printable = U >= 32 && U != 127 && !(U >= 0x80 && U < 0xA0) && !C.isSurrogate();
        if (Printable) {
            if (!InQuote) {
                R += QLatin1Char('\'');
                InQuote = true;
            }
            if (C == QLatin1Char('\'')) R += QLatin1Char('\'');
            R += C;
        } else {
            if (InQuote) {
                R += QLatin1Char('\'');
                InQuote = false;
            }
            R += QLatin1Char('#') + QString::number(U);
        }
    }
    if (InQuote) R += QLatin1Char('\'');
    return R;
}

// The shortest text that reads back to the same value of the value's own precision.
String FloatText(long double V, TValueType Type) {
    char Buf[64];
    std::to_chars_result R;
    if (Type == vaSingle)
        R = std::to_chars(Buf, Buf + sizeof Buf, static_cast<float>(V));
    else if (Type == vaExtended)
        R = std::to_chars(Buf, Buf + sizeof Buf, V);
    else
        R = std::to_chars(Buf, Buf + sizeof Buf, static_cast<double>(V));
    String T = QString::fromLatin1(Buf, static_cast<int>(R.ptr - Buf));
    T.replace(QLatin1String("e+"), QLatin1String("E"));
    T.replace(QLatin1Char('e'), QLatin1Char('E'));
    if (!T.contains(QLatin1Char('.')) && !T.contains(QLatin1Char('E')) && !T.contains(QLatin1Char('n')) &&
        !T.contains(QLatin1Char('i')))
        T += QLatin1String(".0");
    return T;
}

void AppendObject(String& Out, const TFormObject& O, int Indent);

void AppendProperties(String& Out, const std::vector<TFormProperty>& Props, int Indent) {
    for (const TFormProperty& P : Props) {
        const String Value = FormValueToText(P.Value, Indent);
        // A value that starts on the next line (a long string) leaves no blank at the end of this one.
        Out += Spaces(Indent) + P.Name + (Value.startsWith(QLatin1Char('\n')) ? QLatin1String(" =") : QLatin1String(" = ")) +
               Value + QLatin1Char('\n');
    }
}

void AppendObject(String& Out, const TFormObject& O, int Indent) {
    static const char* const Keywords[] = {"object", "inherited", "inline"};
    Out += Spaces(Indent) + QLatin1String(Keywords[O.Kind]) + QLatin1Char(' ');
    Out += O.Name.isEmpty() ? O.ClassName : O.Name + QLatin1String(": ") + O.ClassName;
    if (O.Position >= 0) Out += QStringLiteral(" [%1]").arg(O.Position);
    Out += QLatin1Char('\n');
    AppendProperties(Out, O.Properties, Indent + 2);
    for (const TFormObject& C : O.Children) AppendObject(Out, C, Indent + 2);
    Out += Spaces(Indent) + QLatin1String("end\n");
}
}  // namespace

TFormObject ParseFormText(const String& Text) { return TFormParser(Text).ParseRoot(); }

String FormObjectToText(const TFormObject& Object) {
    String Out;
    AppendObject(Out, Object, 0);
    return Out;
}

String FormValueToText(const TFormValue& V, int Indent) {
    switch (V.Type) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: return QString::number(V.Int);
        case vaExtended:
        case vaDouble: return FloatText(V.Float, V.Type);
        case vaSingle: return FloatText(V.Float, V.Type) + QLatin1Char('s');
        case vaCurrency: return FloatText(V.Float, V.Type) + QLatin1Char('c');
        case vaDate: return FloatText(V.Float, V.Type) + QLatin1Char('d');
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: {
            if (V.Str.size() <= LineLength) return QuoteString(V.Str);
            String Out;
            for (int I = 0; I < V.Str.size(); I += LineLength) {
                Out += QLatin1Char('\n') + Spaces(Indent + 2) + QuoteString(V.Str.mid(I, LineLength));
                if (I + LineLength < V.Str.size()) Out += QLatin1String(" +");
            }
            return Out;
        }
        case vaIdent: return V.Str;
        case vaFalse: return QStringLiteral("False");
        case vaTrue: return QStringLiteral("True");
        case vaNil: return QStringLiteral("nil");
        case vaNull: return QStringLiteral("Null");
        case vaSet: return QLatin1Char('[') + V.Names.join(QLatin1String(", ")) + QLatin1Char(']');
        case vaList: {
            String Out = QStringLiteral("(");
            for (const TFormValue& Item : V.Items)
                Out += QLatin1Char('\n') + Spaces(Indent + 2) + FormValueToText(Item, Indent + 2);
            return Out + QLatin1Char(')');
        }
        case vaCollection: {
            String Out = QStringLiteral("<");
            for (const TFormItem& Item : V.Collection) {
                Out += QLatin1Char('\n') + Spaces(Indent + 2) + QLatin1String("item\n");
                AppendProperties(Out, Item.Properties, Indent + 4);
                Out += Spaces(Indent + 2) + QLatin1String("end");
            }
            return Out + QLatin1Char('>');
        }
        case vaBinary: {
            const QByteArray Hex = V.Bytes.toHex().toUpper();
            String Out = QStringLiteral("{");
            for (int I = 0; I < Hex.size(); I += LineLength)
                Out += QLatin1Char('\n') + Spaces(Indent + 2) + QString::fromLatin1(Hex.mid(I, LineLength));
            return Out + QLatin1Char('}');
        }
    }
    return String();
}
