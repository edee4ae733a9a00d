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

Integer MatchText(const String& Pattern, bool CaseSensitive, bool WholeWords, bool Up, const String& Data,
                  Integer Pos) {
    const Integer Len = Integer(Data.length());
    if (Pos >= 0 && Pos + 1 < Len && Data[Pos] == QLatin1Char('%') && !IsCellEnd(Data[Pos + 1])) Pos += 2;
    if (Pattern.isEmpty() || Data.isEmpty()) return -1;
    // Case-folded comparison in place: upper-cased copies of every line were most of a replace run's
    // time, and a letter whose upper case is longer ("ß") moved the positions.
    const Qt::CaseSensitivity Cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const String& P = Pattern;
    const String& D = Data;
    const Integer PL = Integer(P.length());
    for (;;) {
        const Integer At = FindOnce(P, D, Pos, Up, Cs);
        if (At < 0 || !WholeWords) return At;
        const Integer After = At + PL;
        const bool RightOk = After >= Len || !IsSearchWordChar(D[After]);
        const bool LeftOk = At == 0 || !IsSearchWordChar(D[At - 1]) || (At == 2 && D[0] == QLatin1Char('%')) ||
                            (At >= 3 && IsCellEnd(D[At - 3]) && D[At - 2] == QLatin1Char('%'));
        if (RightOk && LeftOk) return At;
        Pos = Up ? At - 1 : After;
        if (Pos < 0 || Pos == Len) return -1;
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
