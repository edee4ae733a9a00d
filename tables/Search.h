#pragma once
// Matching and the find and replace dialogs of the process-wide search engine (its settings and
// histories are the system module's TSearchReplace).
#include "catalog/SearchReplace.h"

#include <QStringMatcher>

#include <functional>

class TCustomQVField;

// Whether Ch counts as part of a word for whole-word matching (letters, digits, '*', '-', '/', '\').
bool IsSearchWordChar(QChar Ch);
// The 0-based position in Data of the first acceptable occurrence of Pattern from Pos in the direction
// Up says, or -1. A cell code "%c" at Pos is skipped; both '|' and the table separator end cells.
Integer MatchText(const String& Pattern, bool CaseSensitive, bool WholeWords, bool Up, const String& Data,
                  Integer Pos);
// MatchText downward (Up False) with the pattern prepared once, for runs over many lines: indexOf
// builds its search anew at each call and compares case-folded character by character.
class TTextMatcher {
public:
    TTextMatcher(const String& Pattern, bool CaseSensitive, bool WholeWords);
    Integer Match(QStringView Data, Integer Pos) const;

private:
    QStringMatcher FMatcher;
    Integer FLength;
    bool FWholeWords;
};
// MatchText with the engine's text and options.
Integer SearchMatch(const TSearchReplace& Engine, const String& Data, Integer Pos);
// Text goes to the top of History (at most 10 entries, no duplicates).
void AddSearchHistory(TStrings& History, const String& Text);

// Runs the find (Replace False) or the replace dialog over Engine, which it changes only when it is not
// cancelled; the dialog's modal result (mrOk, mrAll for "&Wszystkie", mrCancel).
using TSearchDialogRunner =
    std::function<Integer(TSearchReplace& Engine, bool Replace, const String& Text, TCustomQVField* Field)>;
// Tests install their own; nil puts the dialogs back.
void SetSearchDialogRunner(TSearchDialogRunner Runner);

// The find dialog with Value (the current search text when blank); LastWasReplace becomes False.
Integer SearchFind(const String& Value);
// The replace dialog; Field offers its symbols. ReplaceAll and LastWasReplace follow the dialog.
Integer SearchReplaceText(const String& Value, TCustomQVField* Field);
