#pragma once
// The producers and documentation modules over a sample folder, as the server makes them at start-up.
#include "catalogs/documents/DMCatDoc.h"
#include "catalogs/documents/DMDocItem.h"
#include "catalogs/producers/DMCatProd.h"

#include "server/ServerPaths.h"

// Points CatDir and DocDir at Sample (a folder path ending in '/') and makes the document items,
// producers and documentation modules with their indexes loaded; the caller frees them.
inline void OpenSampleModules(const QString& Sample, TDM_DocItem*& DocItems, TDM_CatProd*& Prod, TDM_CatDoc*& Doc) {
    CatDir = Sample;
    DocDir = CatDir + QStringLiteral("Documentation/");
    DocItems = Create<TDM_DocItem>(nullptr);
    Prod = Create<TDM_CatProd>(nullptr);
    Doc = Create<TDM_CatDoc>(nullptr);
    Prod->LoadIndex();
    Doc->LoadIndex();
    Prod->LoadDocIndex();
}
