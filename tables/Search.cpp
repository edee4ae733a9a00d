#include "tables/Search.h"

#include "platform/core/SysUtils.h"
#include "platform/forms/Forms.h"
#include "tables/SearchDialogs.h"
#include "tables/Tab.h"

namespace {

TSearchDialogRunner& Runner() {
    static TSearchDialogRunner R;
    return R;
}

bool IsCellEnd(QChar Ch) { return Ch == QLatin1Char('|') || Ch == TabSeparator; }

Integer FindOnce(const String& P, const String& D, Integer Pos, bool Up, Qt::CaseSensitivity Cs) {
    if (Up) {
        // The last occurrence whose start, counted from 1, is below Pos.
        if (Pos - 2 < 0) return -1;
        return Integer(D.lastIndexOf(P, std::min<Integer>(Pos - 2, Integer(D.length()) - 1), Cs));
    }
    if (Pos < 0) Pos = 0;
    if (Pos >= D.length()) return -1;
    return Integer(D.indexOf(P, Pos, Cs));
}

}  // namespace

bool IsSearchWordChar(QChar Ch) {
    return Ch.isLetterOrNumber() || Ch == QLatin1Char('*') || Ch == QLatin1Char('-') || Ch == QLatin1Char('/') ||
           Ch == QLatin1Char('\\');
}

namespace {
// Whole words: the match has no word character next to it; a cell code before it does not count.
bool IsWholeWord(QStringView D, Integer At, Integer PL) {
    const Integer Len = Integer(D.size());
    const Integer After = At + PL;
    const bool RightOk = After >= Len || !IsSearchWordChar(D[After]);
    const bool LeftOk = At == 0 || !IsSearchWordChar(D[At - 1]) || (At == 2 && D[0] == QLatin1Char('%')) ||
                        (At >= 3 && IsCellEnd(D[At - 3]) && D[At - 2] == QLatin1Char('%'));
    return RightOk && LeftOk;
}

// A cell code "%c" at Pos is passed over.
Integer SkipCode(QStringView D, Integer Pos) {
    if (Pos >= 0 && Pos + 1 < D.size() && D[Pos] == QLatin1Char('%') && !IsCellEnd(D[Pos + 1])) return Pos + 2;
    return Pos;
}
}  // namespace

Integer MatchText(const String& Pattern, bool CaseSensitive, bool WholeWords, bool Up, const String& Data,
                  Integer Pos) {
    const Integer Len = Integer(Data.length());
    Pos = SkipCode(Data, Pos);
    if (Pattern.isEmpty() || Data.isEmpty()) return -1;
    // Case-folded comparison in place: upper-cased copies of every line were most of a replace run's
    // time, and a letter whose upper case is longer ("ß") moved the positions.
    const Qt::CaseSensitivity Cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const Integer PL = Integer(Pattern.length());
    for (;;) {
        const Integer At = FindOnce(Pattern, Data, Pos, Up, Cs);
        if (At < 0 || !WholeWords || IsWholeWord(Data, At, PL)) return At;
        Pos = Up ? At - 1 : At + PL;
        if (Pos < 0 || Pos == Len) return -1;
    }
}

TTextMatcher::TTextMatcher(const String& Pattern, bool CaseSensitive, bool WholeWords)
    : FMatcher(Pattern, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
      FLength(Integer(Pattern.length())),
      FWholeWords(WholeWords) {}

Integer TTextMatcher::Match(QStringView Data, Integer Pos) const {
    const Integer Len = Integer(Data.size());
    Pos = SkipCode(Data, Pos);
    if (FLength == 0 || Len == 0) return -1;
    for (;;) {
        if (Pos < 0) Pos = 0;
        if (Len - Pos < FLength) return -1;
        const Integer At = Integer(FMatcher.indexIn(Data, Pos));
        if (At < 0 || !FWholeWords || IsWholeWord(Data, At, FLength)) return At;
        Pos = At + FLength;
        if (Pos == Len) return -1;
    }
}

Integer SearchMatch(const TSearchReplace& E, const String& Data, Integer Pos) {
    return MatchText(E.FindText, E.CaseSensitive, E.WholeWords, E.SearchUp, Data, Pos);
}

void AddSearchHistory(TStrings& History, const String& Text) {
    // The duplicates go first, so that moving an entry to the top drops no other one.
    for (Integer I = History.Count() - 1; I >= 0; --I)
        if (History.Strings(I) == Text) History.Delete(I);
    while (History.Count() > 9) History.Delete(History.Count() - 1);
    History.Insert(0, Text);
}

void SetSearchDialogRunner(TSearchDialogRunner R) { Runner() = std::move(R); }

namespace {
Integer RunDialog(bool Replace, const String& Value, TCustomQVField* Field) {
    TSearchReplace& E = SearchReplace();
    const String Text = Trim(Value).isEmpty() ? E.FindText : Value;
    // The focus returns where it was.
    HWND Focus = GetFocus();
    const Integer R = Runner() ? Runner()(E, Replace, Text, Field) : RunSearchDialog(E, Replace, Text, Field);
    if (Focus && IsWindow(Focus)) SetFocus(Focus);
    return R;
}
}  // namespace

Integer SearchFind(const String& Value) {
    const Integer R = RunDialog(false, Value, nullptr);
    if (R != mrCancel && R != mrNone) SearchReplace().LastWasReplace = false;
    return R;
}

Integer SearchReplaceText(const String& Value, TCustomQVField* Field) {
    const Integer R = RunDialog(true, Value, Field);
    if (R != mrCancel && R != mrNone) {
        SearchReplace().ReplaceAll = R == mrAll;
        SearchReplace().LastWasReplace = true;
    }
    return R;
}
