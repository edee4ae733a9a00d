#pragma once
// The radiator index of a catalogue folder, held in two files: "grzejnik.grz" in IndCat and
// "grzejni2.grz" in IndCat2, whose entries are merged into IndCat at their sorted places. A merged entry
// keeps IndCat2 as its owner, so its full item is read from the second file; IndCat owns and frees it.
#include "platform/core/Types.h"

class TIndCat;

void LoadRadiatorIndexes(TIndCat* IndCat, TIndCat* IndCat2, const String& Folder, bool ShowErrors);
// IndCat2 lets go of the merged entries without freeing them (before IndCat is read again or goes).
void ReleaseRadiatorIndex2(TIndCat* IndCat2);
