#pragma once
// The process-wide find and replace settings of the tables (their dialogs and the matching come with
// the table library). The system module loads the start-up options from the settings.
#include "platform/core/StringList.h"

struct TSearchReplace {
    TStringList FindHistory;
    String FindText;
    TStringList ReplaceHistory;
    String ReplaceText;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool ScopeGlobal = true;
    bool ScopeSelection = false;
    bool ScopeColumn = false;
    bool SearchUp = false;
    bool SearchDown = true;
    bool FromCaret = true;
    bool FromStart = false;
    bool ConfirmReplace = true;
    bool ReplaceAll = false;
    bool LastWasReplace = false;

    // The options from Section of settings store Store (missing values keep their defaults above).
    void LoadOptions(const String& Section, Byte Store);
};

TSearchReplace& SearchReplace();
