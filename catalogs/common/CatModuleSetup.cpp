#include "catalogs/common/CatModuleSetup.h"

#include "objects/tools/Settings.h"

void ReadCatOptions(TCustomCat* Cat, TCustomCat* IndCat, const String& ModuleName) {
    for (auto [C, Section] : {std::pair<TCustomCat*, const char*>{Cat, "Cat\\"}, {IndCat, "IndCat\\"}}) {
        const String S = QString::fromLatin1(Section) + ModuleName;
        C->SelectEx = ReadSettingBool(S, QStringLiteral("SelectEx"), 1, true);
        C->ViewEx = ReadSettingBool(S, QStringLiteral("ViewEx"), 1, true);
        C->InitialDir = ReadSettingString(S, QStringLiteral("InitialDir"), 1, String());
    }
}
