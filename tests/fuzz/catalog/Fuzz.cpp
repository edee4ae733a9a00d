// Catalogue files: the bytes as a catalogue file read in both layouts as full items and as an index,
// every index entry's description and full item read on demand, and what loaded written again and read
// back to the same items. Producer and material records (every material class and layer) are among the
// classes read.
#include "FuzzSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatalogInit.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/producers/DMCatProd.h"

#include "objects/ObjStream.h"
#include "platform/system/MessageBox.h"

#include <QFile>

#include <memory>

namespace {

TFileVerInfo* FuzzVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKFUZZ1.00"));
    return &V;
}

void ReadIndex(const String& Name, bool Layout16) {
    TIndCat Index(nullptr);
    if (Layout16) Index.LoadFromFile16(Name, FuzzVerInfo(), true, true);
    else Index.LoadFromFile(Name, FuzzVerInfo(), true, true);
    Index.ResolveLinks();
    for (Integer I = 0; I < Index.GetCount(); ++I) {
        auto* Entry = static_cast<TIndCatItem*>(Index.GetItem(I));
        Entry->GetDescription();
        try {
            delete Entry->LoadItem();
        } catch (const Exception&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeCatalog();
    // Producer records (both layouts) are read by the same catalogue readers.
    InitializeProducers();
    InitializeMaterials();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The readers report damage in message boxes: answered at once, never shown.
    TMessageBoxTestSink Boxes;
    const String Name = FuzzFolder() + QStringLiteral("/fuzz.cat");
    const String Copy = FuzzFolder() + QStringLiteral("/copy.cat");
    {
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    for (bool Layout16 : {false, true}) {
        std::unique_ptr<TCatCollection> Full(Layout16 ? TCatCollection::LoadFromFile16(Name, FuzzVerInfo(), true, false)
                                                      : TCatCollection::LoadFromFile(Name, FuzzVerInfo(), true, false));
        ReadIndex(Name, Layout16);
        // What loaded is written again and reads back to as many items.
        QFile::remove(Copy);
        if (Layout16 ? Full->SaveToFile16(Copy, FuzzVerInfo()) : Full->SaveToFile(Copy, FuzzVerInfo())) {
            std::unique_ptr<TCatCollection> Back(Layout16 ? TCatCollection::LoadFromFile16(Copy, FuzzVerInfo(), true, false)
                                                          : TCatCollection::LoadFromFile(Copy, FuzzVerInfo(), true, false));
            FUZZ_CHECK(Back->Count() == Full->Count());
        }
    }
    return 0;
}
