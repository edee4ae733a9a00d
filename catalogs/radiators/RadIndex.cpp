/*
 * Fills one radiator index from two files: the first is read straight into IndCat, the second into
 * IndCat2, whose entries are then added to IndCat.
 */
#include "RadIndex.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"

void ReleaseRadiatorIndex2(TIndCat* IndCat2) {
    // The entries stay IndCat2's for their reads; only the list lets go of them.
    if (IndCat2 && IndCat2->Items()) IndCat2->Items()->DeleteAll();
}

void LoadRadiatorIndexes(TIndCat* IndCat, TIndCat* IndCat2, const String& Folder, bool ShowErrors) {
    ReleaseRadiatorIndex2(IndCat2);
    IndCat->LoadFromFile16(FindCatalogFile(Folder, QString::fromLatin1(RadiatorsIndexFile)), RadiatorsIndexVerInfo(),
                           ShowErrors, true);
    IndCat->ResolveLinks();
    IndCat2->LoadFromFile16(FindCatalogFile(Folder, QString::fromLatin1(RadiatorsIndexFile2)), RadiatorsIndexVerInfo(),
                            ShowErrors, false);
    for (Integer I = 0; I < IndCat2->GetCount(); ++I) IndCat->AddItem(IndCat2->GetItem(I));
    // Has to run last, so that the lists are built with the second file's entries included.
    IndCat->BuildLists();
}
