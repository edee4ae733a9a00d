/*
 * Fills the one shared set of find and replace options from a section of the settings. Texts and
 * histories are not loaded.
 */
#include "SearchReplace.h"

#include "objects/tools/Settings.h"

void TSearchReplace::LoadOptions(const String& Section, Byte Store) {
    // Each default repeats the member's initial value in the header; change both together.
    auto B = [&](const char* Ident, bool Default) { return ReadSettingBool(Section, QLatin1String(Ident), Store, Default); };
    CaseSensitive = B("CaseSens", false);
    WholeWords = B("WordsOnly", false);
    ScopeGlobal = B("Global", true);
    ScopeSelection = B("Selection", false);
    ScopeColumn = B("Column", false);
    SearchUp = B("SearchUp", false);
    SearchDown = B("SearchDown", true);
    FromCaret = B("FromCaret", true);
    FromStart = B("FromStart", false);
    ConfirmReplace = B("Question", true);
    ReplaceAll = B("ReplaceAll", false);
    LastWasReplace = B("Replace", false);
}

TSearchReplace& SearchReplace() {
    // Made on first use; every caller changes the same object.
    static TSearchReplace Engine;
    return Engine;
}
