#pragma once
// The parser of the text form of form resources, for the reader that creates components as it goes
// (FormResources.cpp) and for ParseFormText. Internal to the core library.
//
// The text is read in steps: an object header, then the object's items one at a time (a property, a
// nested object's header, or its `end`). Syntax errors raise EReadError "<what> on line <n>".
#include "FormResources.h"

#include <array>
#include <cstdint>
#include <cstring>

class TFormTextParser {
public:
    explicit TFormTextParser(const String& Text);

    struct THeader {
        TFormObjectKind Kind = fkObject;
        String Name;
        String ClassName;
        int Position = -1;
        int Line = 0;
    };
    enum TItem { itProperty, itObject, itEnd };

    // The header of the first object (blanks before it skipped).
    void ReadRootHeader(THeader& H) {
        SkipSpace();
        ReadHeader(H);
    }
    // After the root object's `end`: only blanks may follow.
    void ExpectEndOfText();

    // What comes next inside the current object; raises "'end' expected" at the end of the text.
    TItem Next();
    // Reads the item that Next announced. ReadHeader opens a nesting level, ReadEnd closes it.
    void ReadHeader(THeader& H);
    void ReadProperty(TFormProperty& P);
    void ReadEnd();
    // Reads the rest of the current object up to and including its `end`, keeping nothing.
    void SkipRest();
    // The rest of the object whose header was just read, as a tree.
    void ReadBody(TFormObject& O);

    // Objects opened and not closed yet.
    int Depth() const { return FDepth; }
    // Whether an error was a syntax error of the text (raised here).
    bool Failed() const { return FFailed; }

    // The whole text as a tree.
    TFormObject ParseRoot();

    // Copies Source into Target, reusing Target's buffer when it has room and is not shared.
    static void Assign(String& Target, QStringView Source) {
        Target.resize(Source.size());
        if (!Source.isEmpty()) std::memcpy(Target.data(), Source.data(), sizeof(QChar) * Source.size());
    }

    // Identifiers are ASCII letters, digits and '_', not starting with a digit.
    static bool IsIdentStart(char16_t U) { return U < 128 && IdentChars[U] == 1; }
    static bool IsIdentChar(char16_t U) { return U < 128 && IdentChars[U] != 0; }

private:
    // Per ASCII character: 1 for a letter or '_', 2 for a digit (one look-up per character in the
    // loops that walk identifiers).
    static constexpr std::array<uint8_t, 128> IdentChars = [] {
        std::array<uint8_t, 128> T{};
        for (int C = 'A'; C <= 'Z'; ++C) T[std::size_t(C)] = T[std::size_t(C + 32)] = 1;
        T['_'] = 1;
        for (int C = '0'; C <= '9'; ++C) T[std::size_t(C)] = 2;
        return T;
    }();

    const char16_t* P;
    const char16_t* End;
    // Where the identifier KeywordHere last looked at starts and ends: ReadIdentView reading the same
    // word next does not walk it again.
    mutable const char16_t* FWordStart = nullptr;
    mutable const char16_t* FWordEnd = nullptr;
    int FLine = 1;
    int FDepth = 0;
    mutable bool FFailed = false;
    // Objects, lists and collections inside each other: bounded, so that a small damaged or hostile
    // text cannot exhaust the stack of this recursive reader (or of the writers of its tree).
    static constexpr int MaxNesting = 256;
    int FNesting = 0;
    struct TNestingGuard {
        TFormTextParser& Parser;
        explicit TNestingGuard(TFormTextParser& AP);
        ~TNestingGuard() { --Parser.FNesting; }
    };

    static bool IsDigit(char16_t U) { return U >= u'0' && U <= u'9'; }
    static bool IsHexDigit(char16_t U) {
        return IsDigit(U) || (U >= u'A' && U <= u'F') || (U >= u'a' && U <= u'f');
    }

    bool AtEnd() const { return P >= End; }
    char16_t Peek(int Ahead = 0) const { return P + Ahead < End ? P[Ahead] : u'\0'; }
    char16_t Take() {
        const char16_t C = *P++;
        if (C == u'\n') ++FLine;
        return C;
    }
    // The hot loops walk a local copy of the position: the member is written back once.
    void SkipSpace() {
        const char16_t* Q = P;
        while (Q < End) {
            const char16_t C = *Q;
            if (C == u'\n') {
                ++FLine;
                ++Q;
            } else if (C == u' ' || C == u'\r' || C == u'\t') {
                ++Q;
            } else {
                break;
            }
        }
        P = Q;
    }

    [[noreturn]] void Error(const String& Message) const;
    void Expect(char16_t C);
    QStringView ReadIdentView(bool Dotted);
    QStringView KeywordHere() const;
    // Keyword is lower-case ASCII; a word with other letters is never one.
    static bool Is(QStringView Word, QLatin1StringView Keyword) {
        if (Word.size() != Keyword.size()) return false;
        for (qsizetype I = 0; I < Word.size(); ++I) {
            char16_t C = Word[I].unicode();
            if (C >= u'A' && C <= u'Z') C += 32;
            if (C != char16_t(Keyword[I].unicode())) return false;
        }
        return true;
    }
    // "object", "inherited" or "inline" in any case: the words that open an object.
    static bool IsObjectKeyword(QStringView Word) {
        return Is(Word, QLatin1StringView("object")) || Is(Word, QLatin1StringView("inherited")) ||
               Is(Word, QLatin1StringView("inline"));
    }
    int ReadPosition();

    void ParseValue(TFormValue& V);
    String ParseString();
    void ParseNumber(TFormValue& V);
    void ParseSet(TFormValue& V);
    void ParseList(TFormValue& V);
    void ParseCollection(TFormValue& V);
    void ParseBinary(TFormValue& V);
    TFormObject ParseObject();
};
