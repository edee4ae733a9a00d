// The text form of form resources: parser and printer.
#include "FormResources.h"
#include "FormTextParser.h"

#include <charconv>
#include <cstring>

// Turns the text of a form into a tree of objects, properties and values, and prints such a tree
// back as text. The parser walks the string once with raw pointers, so the string must outlive it
// and stay unchanged. Next only looks ahead; the caller must then call the reader that fits its
// answer: ReadHeader, ReadProperty or ReadEnd. ReadBody and ParseObject recurse through nested
// objects, ParseValue through lists and collections, with FDepth and FNesting sharing one limit.
// Printing runs from AppendObject through AppendProperties to FormValueToText, which calls
// AppendProperties again for collection items.
TFormTextParser::TFormTextParser(const String& Text)
    : P(reinterpret_cast<const char16_t*>(Text.constData())), End(P + Text.size()) {
    // A leading byte order mark is neither a blank nor an identifier start, so the first
    // ReadIdentView would refuse it.
    if (P < End && *P == 0xFEFF) ++P;
}

// Counts one open list or collection for as long as the guard lives, also when an exception
// unwinds through ParseList or ParseCollection.
TFormTextParser::TNestingGuard::TNestingGuard(TFormTextParser& AP) : Parser(AP) {
    if (++Parser.FNesting + Parser.FDepth > MaxNesting) {
        // A constructor that throws gets no destructor call, so the count is taken back by hand
        // here.
        --Parser.FNesting;
        Parser.Error(QStringLiteral("Nesting deeper than %1 levels").arg(MaxNesting));
    }
}

void TFormTextParser::Error(const String& Message) const {
    // Set before the throw, so that a caller who catches the exception can ask Failed() whether it
    // came from the text or from elsewhere.
    FFailed = true;
    throw EReadError(QStringLiteral("%1 on line %2").arg(Message).arg(FLine));
}

void TFormTextParser::Expect(char16_t C) {
    SkipSpace();
    // Peek gives '\0' at the end of the text, so a text that stops too early ends up here as well.
    if (Peek() != C) Error(QStringLiteral("'%1' expected").arg(QChar(C)));
    Take();
}

// Returns a view into the text, not a copy: it stays valid while the parser reads on. With Dotted,
// a whole path such as Font.Name comes back as one word.
QStringView TFormTextParser::ReadIdentView(bool Dotted) {
    SkipSpace();
    if (AtEnd() || !IsIdentStart(*P)) Error(QStringLiteral("Identifier expected"));
    const char16_t* Start = P;
    // When KeywordHere has just walked the word at this position, the scan resumes at its end. An
    // older pair does no harm: the text does not change, so the same start means the same word.
    const char16_t* Q = P == FWordStart ? FWordEnd : P;
    for (;;) {
        while (Q < End && IsIdentChar(*Q)) ++Q;
        // A dot is taken only when an identifier follows it; in "Font. Name" the word ends before
        // the dot.
        if (Dotted && Q + 1 < End && *Q == u'.' && IsIdentStart(Q[1])) {
            ++Q;
            continue;
        }
        break;
    }
    P = Q;
    return QStringView(Start, Q - Start);
}

// The word at the current position when it stands as a keyword (not followed by '=' or '.', as a
// property of that name would be); empty otherwise.
QStringView TFormTextParser::KeywordHere() const {
    if (AtEnd() || !IsIdentStart(*P)) return QStringView();
    const char16_t* Q = P;
    while (Q < End && IsIdentChar(*Q)) ++Q;
    // Remembered before the test for '=' or '.', so that a property name, for which this returns
    // empty, is not walked twice either.
    FWordStart = P;
    FWordEnd = Q;
    const QStringView Word(P, Q - P);
    while (Q < End && (*Q == u' ' || *Q == u'\t')) ++Q;
    if (Q < End && (*Q == u'=' || *Q == u'.')) return QStringView();
    return Word;
}

// Reads an optional "[n]" after an object's class or an item; -1 means that there is none. Blanks
// inside the brackets are accepted, a sign is not.
int TFormTextParser::ReadPosition() {
    SkipSpace();
    if (Peek() != u'[') return -1;
    Take();
    SkipSpace();
    const char16_t* Start = P;
    while (P < End && IsDigit(*P)) ++P;
    if (Start == P) Error(QStringLiteral("Number expected"));
    const int N = QStringView(Start, P - Start).toInt();
    Expect(u']');
    return N;
}

void TFormTextParser::ExpectEndOfText() {
    SkipSpace();
    if (!AtEnd()) Error(QStringLiteral("Text after the last 'end'"));
}

void TFormTextParser::ReadHeader(THeader& H) {
    // Objects count with the lists and collections open around them.
    if (FDepth + FNesting + 1 > MaxNesting) Error(QStringLiteral("Nesting deeper than %1 levels").arg(MaxNesting));
    // This is the keyword's own line only because the callers have skipped the blanks before it.
    H.Line = FLine;
    const QStringView Kw = ReadIdentView(false);
    if (Is(Kw, QLatin1StringView("object")))
        H.Kind = fkObject;
    else if (Is(Kw, QLatin1StringView("inherited")))
        H.Kind = fkInherited;
    else if (Is(Kw, QLatin1StringView("inline")))
        H.Kind = fkInline;
    else
        Error(QStringLiteral("'object' expected"));
    // One word alone is the class, so what First means is known only after looking for the colon:
    // "object Button1: TButton" has a name, "object TButton" has none.
    const QStringView First = ReadIdentView(false);
    SkipSpace();
    if (Peek() == u':') {
        Take();
        H.Name = First.toString();
        Assign(H.ClassName, ReadIdentView(false));
    } else {
        // Cleared explicitly, since SkipRest passes the same header again and again and an earlier
        // name would stay in it.
        H.Name = String();
        Assign(H.ClassName, First);
    }
    H.Position = ReadPosition();
    // Raised last, so a header that fails leaves the depth as it was. The matching decrement is in
    // ReadEnd.
    ++FDepth;
}

// Consumes blanks only, so calling it twice gives the same answer. Whatever is neither "end" nor
// an object keyword counts as a property; if it is no identifier at all, ReadProperty raises.
TFormTextParser::TItem TFormTextParser::Next() {
    SkipSpace();
    if (AtEnd()) Error(QStringLiteral("'end' expected"));
    const QStringView Kw = KeywordHere();
    if (Kw.isEmpty()) return itProperty;
    if (Is(Kw, QLatin1StringView("end"))) return itEnd;
    if (IsObjectKeyword(Kw)) return itObject;
    return itProperty;
}

// Takes the next word without checking that it is "end": call it only after Next has returned
// itEnd, or the depth goes wrong.
void TFormTextParser::ReadEnd() {
    ReadIdentView(false);
    --FDepth;
}

void TFormTextParser::ReadProperty(TFormProperty& Prop) {
    // Like the header's line, this relies on the caller having skipped the blanks before the name.
    Prop.Line = FLine;
    Assign(Prop.Name, ReadIdentView(true));
    Expect(u'=');
    ParseValue(Prop.Value);
}

// Must be called inside an object, after its header was read. Skipped values are still parsed in
// full, so a syntax error among them raises as usual.
void TFormTextParser::SkipRest() {
    const int Level = FDepth;
    TFormProperty Prop;
    THeader H;
    // Nested objects raise the depth and their ends lower it again. Started at depth 2, a child
    // goes to 3 and back to 2, and only the object's own end gives 1 and stops the loop.
    while (FDepth >= Level) {
        switch (Next()) {
            case itEnd: ReadEnd(); break;
            case itObject: ReadHeader(H); break;
            case itProperty: ReadProperty(Prop); break;
        }
    }
}

// Expects the header to be read already and returns after the matching end. Each child recurses
// through ParseObject, which consumes its own end, so an end seen here belongs to O.
void TFormTextParser::ReadBody(TFormObject& O) {
    for (;;) {
        switch (Next()) {
            case itEnd: ReadEnd(); return;
            case itObject: O.Children.push_back(ParseObject()); break;
            case itProperty:
                // The property is added first and filled in place, which saves a copy of its
                // value.
                O.Properties.emplace_back();
                ReadProperty(O.Properties.back());
                break;
        }
    }
}

TFormObject TFormTextParser::ParseObject() {
    THeader H;
    ReadHeader(H);
    TFormObject O;
    O.Kind = H.Kind;
    O.Name = H.Name;
    O.ClassName = H.ClassName;
    O.Position = H.Position;
    O.Line = H.Line;
    ReadBody(O);
    return O;
}

TFormObject TFormTextParser::ParseRoot() {
    SkipSpace();
    TFormObject O = ParseObject();
    ExpectEndOfText();
    return O;
}

// Chooses the kind of value by its first character and leaves the position just after the value.
// The helpers for sets, lists and collections append to V, so they depend on the clearing done
// here.
void TFormTextParser::ParseValue(TFormValue& V) {
    // The value is reused from property to property: clear what the last one left.
    V.Int = 0;
    V.Float = 0;
    if (!V.Str.isNull()) V.Str = String();
    if (!V.Bytes.isNull()) V.Bytes = QByteArray();
    if (!V.Names.isEmpty()) V.Names.clear();
    if (!V.Items.empty()) V.Items.clear();
    if (!V.Collection.empty()) V.Collection.clear();
    SkipSpace();
    const char16_t C = Peek();
    if (C == u'\'' || C == u'#') {
        V.Str = ParseString();
        // The type follows from the length alone: 255 characters still give vaString, 256 give
        // vaLString.
        V.Type = V.Str.size() <= 255 ? vaString : vaLString;
        return;
    }
    if (C == u'-' || C == u'+' || C == u'$' || IsDigit(C)) return ParseNumber(V);
    if (C == u'[') return ParseSet(V);
    if (C == u'(') return ParseList(V);
    if (C == u'<') return ParseCollection(V);
    if (C == u'{') return ParseBinary(V);
    if (IsIdentStart(C)) {
        // Dotted, so that a qualified name is one value. The four words below are matched in any
        // case; other names keep their spelling.
        const QStringView Id = ReadIdentView(true);
        if (Is(Id, QLatin1StringView("true")))
            V.Type = vaTrue;
        else if (Is(Id, QLatin1StringView("false")))
            V.Type = vaFalse;
        else if (Is(Id, QLatin1StringView("nil")))
            V.Type = vaNil;
        else if (Is(Id, QLatin1StringView("null")))
            V.Type = vaNull;
        else {
            V.Type = vaIdent;
            V.Str = Id.toString();
        }
        return;
    }
    // At the end of the text C is '\0', which matches no case above; this tells it apart from a
    // character that cannot start a value.
    if (AtEnd()) Error(QStringLiteral("Value expected"));
    Error(QStringLiteral("Invalid character '%1'").arg(QChar(C)));
}

// Joins quoted parts, character codes and '+' continuations into one string. 'a'#13#10'b' gives
// four characters.
String TFormTextParser::ParseString() {
    String Result;
    for (;;) {
        // One string token: quoted parts and #codes with nothing between them.
        bool Any = false;
        for (;;) {
            if (Peek() == u'\'') {
                Any = true;
                Take();
                for (;;) {
                    // The characters up to the next quote in one piece.
                    const char16_t* Start = P;
                    {
                        const char16_t* Q = P;
                        while (Q < End && *Q != u'\'' && *Q != u'\n' && *Q != u'\r') ++Q;
                        P = Q;
                    }
                    if (P > Start) {
                        if (Result.isNull())
                            Result = QStringView(Start, P - Start).toString();
                        else
                            Result += QStringView(Start, P - Start);
                    }
                    // The scan also stops at a line break, so a missing quote is reported on its
                    // own line instead of swallowing the following ones.
                    if (AtEnd() || *P != u'\'') Error(QStringLiteral("Unterminated string"));
                    Take();
                    // A quote directly after the closing one stands for a quote in the string:
                    // 'it''s' reads "it", adds the quote, then goes on with "s".
                    if (Peek() == u'\'') {
                        Take();
                        Result += QLatin1Char('\'');
                        continue;
                    }
                    break;
                }
            } else if (Peek() == u'#') {
                Any = true;
                Take();
                uint32_t Code = 0;
                int Digits = 0;
                if (Peek() == u'$') {
                    Take();
                    // Eight digits at most fit in 32 bits, in hex as in decimal, so Code cannot
                    // wrap before the range check below.
                    while (IsHexDigit(Peek()) && Digits < 8) {
                        Code = Code * 16 + static_cast<uint32_t>(QString(QChar(Take())).toUInt(nullptr, 16));
                        ++Digits;
                    }
                } else {
                    while (IsDigit(Peek()) && Digits < 8) {
                        Code = Code * 10 + static_cast<uint32_t>(Take() - u'0');
                        ++Digits;
                    }
                }
                if (Digits == 0 || Code > 0x10FFFF) Error(QStringLiteral("Invalid character code"));
                const char32_t C32 = Code;
                // A code above 65535 becomes two UTF-16 units, so one #code can add two to the
                // string's size.
                Result += QString::fromUcs4(&C32, 1);
            } else {
                break;
            }
        }
        if (!Any) Error(QStringLiteral("String expected"));
        // `+` continues the string, usually on the next line.
        const char16_t* SavePos = P;
        const int SaveLine = FLine;
        SkipSpace();
        if (Peek() == u'+') {
            Take();
            SkipSpace();
            // The next round must find a string part: a '+' with nothing quoted or coded after it
            // raises "String expected".
            continue;
        }
        P = SavePos;
        FLine = SaveLine;
        return Result;
    }
}

// Reads hex integers, decimal integers and floats. The sign is kept apart from the digits and
// applied at the end, and blanks may stand between the two.
void TFormTextParser::ParseNumber(TFormValue& V) {
    const char16_t* Start = P;
    bool Negative = false;
    if (Peek() == u'-' || Peek() == u'+') {
        Negative = Take() == u'-';
        SkipSpace();
    }
    if (Peek() == u'$') {
        Take();
        const char16_t* HexStart = P;
        while (IsHexDigit(Peek())) Take();
        // Sixteen hex digits are exactly 64 bits. All of them may be used, so $FFFFFFFFFFFFFFFF
        // reads as -1.
        if (HexStart == P || P - HexStart > 16) Error(QStringLiteral("Invalid number"));
        bool Ok = false;
        const uint64_t U = QStringView(HexStart, P - HexStart).toULongLong(&Ok, 16);
        if (!Ok) Error(QStringLiteral("Invalid number"));
        // Negated as unsigned: -$8000000000000000 is the smallest Int64, not an overflow.
        V = TFormValue::MakeInteger(static_cast<Int64>(Negative ? 0 - U : U));
        return;
    }
    const char16_t* DigitsStart = P;
    {
        const char16_t* Q = P;
        while (Q < End && IsDigit(*Q)) ++Q;
        P = Q;
    }
    bool IsFloat = false;
    // The point counts only with a digit after it, and the exponent below only with a digit after
    // the letter and its optional sign.
    if (Peek() == u'.' && IsDigit(Peek(1))) {
        IsFloat = true;
        Take();
        while (P < End && IsDigit(*P)) ++P;
    }
    if ((Peek() == u'E' || Peek() == u'e') &&
        (IsDigit(Peek(1)) || ((Peek(1) == u'-' || Peek(1) == u'+') && IsDigit(Peek(2))))) {
        IsFloat = true;
        Take();
        if (Peek() == u'-' || Peek() == u'+') Take();
        while (P < End && IsDigit(*P)) ++P;
    }
    if (DigitsStart == P) Error(QStringLiteral("Invalid number"));
    // Marks the end before the type suffix, which must not reach the conversion.
    const char16_t* DigitsEnd = P;
    TValueType FloatType = vaExtended;
    if (Peek() == u's' || Peek() == u'S') FloatType = vaSingle;
    else if (Peek() == u'c' || Peek() == u'C') FloatType = vaCurrency;
    else if (Peek() == u'd' || Peek() == u'D') FloatType = vaDate;
    if (FloatType != vaExtended) {
        // A suffix makes a float even without a point: 5s is a single, 5 an integer.
        IsFloat = true;
        Take();
    }
    // Letters glued to a number, as in 12ab, are an error and do not start the next item.
    if (IsIdentChar(Peek())) Error(QStringLiteral("Invalid number"));
    if (!IsFloat) {
        // Digits only here; more than 19 of them (after leading zeros) cannot fit. Up to 19 digits
        // cannot overflow 64 bits: only longer runs are checked digit by digit.
        uint64_t N = 0;
        bool Overflow = false;
        const bool Short = DigitsEnd - DigitsStart <= 19;
        for (const char16_t* D = DigitsStart; D < DigitsEnd; ++D) {
            const uint64_t Digit = *D - u'0';
            // Tests whether N * 10 + Digit would pass the largest 64-bit value before computing
            // it. Leading zeros make a run long but keep N small, so they pass.
            if (!Short && N > (UINT64_MAX - Digit) / 10) Overflow = true;
            N = N * 10 + Digit;
        }
        // The negative side reaches one further: -9223372036854775808 is accepted, the same digits
        // without the sign are not.
        if (Overflow || N > (Negative ? uint64_t(1) << 63 : uint64_t(INT64_MAX))) {
            P = Start;
            Error(QStringLiteral("Integer out of range"));
        }
        const Int64 I = static_cast<Int64>(Negative ? 0 - N : N);
        V.Int = I;
        // The narrowest type that holds the value: 100 is vaInt8, 200 vaInt16, 40000 vaInt32.
        V.Type = I >= -128 && I <= 127 ? vaInt8 : I >= -32768 && I <= 32767 ? vaInt16
                 : I >= INT32_MIN && I <= INT32_MAX                           ? vaInt32
                                                                              : vaInt64;
        return;
    }
    const QByteArray Text = QStringView(DigitsStart, DigitsEnd - DigitsStart).toLatin1();
    long double F = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto R = std::from_chars(Text.constData(), Text.constData() + Text.size(), F);
    // Catches values out of range and a text with an exponent but no digits before it, such as
    // -e5.
    if (R.ec != std::errc()) Error(QStringLiteral("Invalid number"));
    V = TFormValue::MakeFloat(Negative ? -F : F, FloatType);
}

// Elements are identifiers or plain numbers, kept as text in Names in their order; duplicates
// stay. After a comma another element is required, so "[a,]" raises.
void TFormTextParser::ParseSet(TFormValue& V) {
    V.Type = vaSet;
    Take();
    SkipSpace();
    if (Peek() == u']') {
        Take();
        return;
    }
    for (;;) {
        SkipSpace();
        if (IsDigit(Peek())) {
            const char16_t* Start = P;
            while (P < End && IsDigit(*P)) ++P;
            V.Names.push_back(QStringView(Start, P - Start).toString());
        } else {
            V.Names.push_back(ReadIdentView(false).toString());
        }
        SkipSpace();
        if (Peek() == u',') {
            Take();
            continue;
        }
        Expect(u']');
        return;
    }
}

// Elements are separated by blanks alone, as in (1 2 3); a comma is refused by ParseValue. Each
// element may be any kind of value, including another list.
void TFormTextParser::ParseList(TFormValue& V) {
    TNestingGuard Guard(*this);
    V.Type = vaList;
    Take();
    for (;;) {
        SkipSpace();
        if (Peek() == u')') {
            Take();
            return;
        }
        if (AtEnd()) Error(QStringLiteral("')' expected"));
        V.Items.emplace_back();
        ParseValue(V.Items.back());
    }
}

// Reads "item ... end" groups up to '>'. An item holds properties only: an object keyword in it is
// taken as a property name and fails at the missing '='.
void TFormTextParser::ParseCollection(TFormValue& V) {
    TNestingGuard Guard(*this);
    V.Type = vaCollection;
    Take();
    for (;;) {
        SkipSpace();
        if (Peek() == u'>') {
            Take();
            return;
        }
        if (!Is(KeywordHere(), QLatin1StringView("item"))) Error(QStringLiteral("'item' expected"));
        ReadIdentView(false);
        ReadPosition();  // an item order index carries nothing the items' order does not
        TFormItem Item;
        for (;;) {
            SkipSpace();
            if (AtEnd()) Error(QStringLiteral("'end' expected"));
            // Does not go through Next and ReadEnd: an item's end closes no object, and ReadEnd
            // would lower FDepth for it.
            if (Is(KeywordHere(), QLatin1StringView("end"))) {
                ReadIdentView(false);
                break;
            }
            Item.Properties.emplace_back();
            ReadProperty(Item.Properties.back());
        }
        V.Collection.push_back(std::move(Item));
    }
}

// Gathers the hex digits across blanks and line breaks until '}', then converts them at once.
void TFormTextParser::ParseBinary(TFormValue& V) {
    Take();
    QByteArray Hex;
    for (;;) {
        SkipSpace();
        if (AtEnd()) Error(QStringLiteral("'}' expected"));
        const char16_t C = Take();
        if (C == u'}') break;
        if (!IsHexDigit(C)) Error(QStringLiteral("Invalid binary data"));
        Hex.append(static_cast<char>(C));
    }
    // Both checks come before the conversion because fromHex reports no errors.
    if (Hex.size() % 2) Error(QStringLiteral("Odd number of hex digits in binary data"));
    V = TFormValue::MakeBinary(QByteArray::fromHex(Hex));
}

namespace {
// Characters per piece of a long string, and hex digits per line of binary data. As an even number
// it never splits a byte between lines.
const int LineLength = 64;

String Spaces(int N) { return String(N, QLatin1Char(' ')); }

// One string as quoted parts and #codes.
String QuoteString(const String& S) {
    if (S.isEmpty()) return QStringLiteral("''");
    String R;
    bool InQuote = false;
    for (QChar C : S) {
        const char16_t U = C.unicode();
        // Control characters and surrogates are written as codes, one per UTF-16 unit: U+1F600
        // becomes #55357#56832. Letters outside ASCII stay as they are.
        const bool Printable = U >= 32 && U != 127 && !(U >= 0x80 && U < 0xA0) && !C.isSurrogate();
        if (Printable) {
            if (!InQuote) {
                R += QLatin1Char('\'');
                InQuote = true;
            }
            if (C == QLatin1Char('\'')) R += QLatin1Char('\'');
            R += C;
        } else {
            // The quote must close before a code, so a, carriage return, b gives 'a'#13'b'.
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
    // The cast decides how many digits are needed: 0.1 stored as a single prints as 0.1, not as
    // the longer decimal of its widened value.
    if (Type == vaSingle)
        R = std::to_chars(Buf, Buf + sizeof Buf, static_cast<float>(V));
    else if (Type == vaExtended)
        R = std::to_chars(Buf, Buf + sizeof Buf, V);
    else
        R = std::to_chars(Buf, Buf + sizeof Buf, static_cast<double>(V));
    String T = QString::fromLatin1(Buf, static_cast<int>(R.ptr - Buf));
    // Must run before the next replacement, which would leave no "e+" to find: 1e+20 becomes 1E20,
    // 1e-07 becomes 1E-07.
    T.replace(QLatin1String("e+"), QLatin1String("E"));
    T.replace(QLatin1Char('e'), QLatin1Char('E'));
    // Without a point or exponent the number would read back as an integer, so 5 becomes 5.0. The
    // tests for n and i keep ".0" off "nan" and "inf".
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
    // Indexed by Kind, so the order must follow the values of TFormObjectKind.
    static const char* const Keywords[] = {"object", "inherited", "inline"};
    Out += Spaces(Indent) + QLatin1String(Keywords[O.Kind]) + QLatin1Char(' ');
    Out += O.Name.isEmpty() ? O.ClassName : O.Name + QLatin1String(": ") + O.ClassName;
    // A negative position means none, as ReadPosition returns it.
    if (O.Position >= 0) Out += QStringLiteral(" [%1]").arg(O.Position);
    Out += QLatin1Char('\n');
    // Properties come before children whatever their order in a parsed text was, since the tree
    // keeps the two in separate lists.
    AppendProperties(Out, O.Properties, Indent + 2);
    for (const TFormObject& C : O.Children) AppendObject(Out, C, Indent + 2);
    Out += Spaces(Indent) + QLatin1String("end\n");
}
}  // namespace

TFormObject ParseFormText(const String& Text) { return TFormTextParser(Text).ParseRoot(); }

String FormObjectToText(const TFormObject& Object) {
    String Out;
    AppendObject(Out, Object, 0);
    return Out;
}

// Indent is that of the line the value belongs to; further lines go two deeper. The result has no
// line break at its end, which the caller adds.
String FormValueToText(const TFormValue& V, int Indent) {
    switch (V.Type) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
        // The integer types share one notation, and ParseNumber picks the type again from the
        // size.
        case vaInt64: return QString::number(V.Int);
        case vaExtended:
        case vaDouble: return FloatText(V.Float, V.Type);
        case vaSingle: return FloatText(V.Float, V.Type) + QLatin1Char('s');
        case vaCurrency: return FloatText(V.Float, V.Type) + QLatin1Char('c');
        case vaDate: return FloatText(V.Float, V.Type) + QLatin1Char('d');
        // The text does not record which string type it was: read back, the value is vaString or
        // vaLString by length.
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: {
            if (V.Str.size() <= LineLength) return QuoteString(V.Str);
            String Out;
            // Each piece is a complete string and a " +" joins it to the next: 150 characters give
            // pieces of 64, 64 and 22, the first two with the sign.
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
            // Forty bytes are 80 digits, written as lines of 64 and 16.
            for (int I = 0; I < Hex.size(); I += LineLength)
                Out += QLatin1Char('\n') + Spaces(Indent + 2) + QString::fromLatin1(Hex.mid(I, LineLength));
            return Out + QLatin1Char('}');
        }
    }
    // Reached by types without a case above, which print as nothing.
    return String();
}
