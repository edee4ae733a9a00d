#pragma once
// The text objects of a block's drawing filled by name.
#include "platform/core/Types.h"

#include <utility>
#include <vector>

class TVectPicture;

// Every text object whose identifier is one of the names shows the text given with it.
void FillBlockTexts(TVectPicture* Picture, const std::vector<std::pair<String, String>>& Texts);
