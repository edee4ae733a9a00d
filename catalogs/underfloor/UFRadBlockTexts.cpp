/*
 * Sets the texts of a picture's objects by name, skipping a lookup that yields no TTextObject0.
 */
#include "UFRadBlockTexts.h"

#include "drawing/TextObjects.h"
#include "drawing/VectPicture.h"

void FillBlockTexts(TVectPicture* Picture, const std::vector<std::pair<String, String>>& Texts) {
    if (!Picture) return;
    for (const auto& [Name, Text] : Texts)
        if (auto* Object = dynamic_cast<TTextObject0*>(Picture->FindByIdStr(Name))) Object->SetText(Text);
}
