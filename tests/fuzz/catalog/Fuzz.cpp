// Catalogue files: the bytes as a catalogue file read in both layouts as full items and as an index,
// every index entry's description and full item read on demand, and what loaded written again and read
// back to the same items. Producer, material (every material class and layer), radiator and radiator
// series records are among the classes read; the radiators answer their calculations too. Block items
// (code 817) are read as catalogue items, and the bytes are read as one block record in each version of
// a block catalogue; what loads writes back the bytes it reads again, paints, and makes its variants.
#include "FuzzSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatalogInit.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/radiators/CatRad.h"
#include "catalogs/radiators/RadInit.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/underfloor/UFRadCalc.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlocksInit.h"

#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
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

// Every radiator and series asked what the catalogue forms and the selection ask; a radiator's layout-A
// record read back writes the same bytes.
void AskRadiators(const String& Name, bool Layout16) {
    TCat Cat(nullptr);
    if (Layout16) Cat.LoadFromFile16(Name, FuzzVerInfo(), true, false);
    else Cat.LoadFromFile(Name, FuzzVerInfo(), true, false);
    Cat.ResolveLinks();
    for (Integer K = 0; K < Cat.GetCount(); ++K) {
        auto* R0 = dynamic_cast<TCatRadItem0*>(Cat.GetItem(K));
        if (!R0) continue;
        Integer Index = 0, Status = 0;
        double Q = 0, G = 0, Price = 0, Mass = 0, Volume = 0;
        R0->SelectForLoad(Index, Q, 75, 20, 0.03, 1000, 1, 1.0, 0.6, Status);
        R0->GetHeight();
        R0->GetDztSymbol();
        auto* R = dynamic_cast<TCatRadItem*>(R0);
        if (!R) continue;
        for (Integer I = 0; I < std::min(R->NCount(), 64); ++I) {
            R->GetCatSymbol(I);
            R->CalcOutput(I, 75, 20, 0.03, 1);
            RadRowDesignOutput(R, I, 75, 65, 20);
            R->GetTotals(I, 3, Price, Mass, Volume);
            R->CalcFlowForLoad(I, Q, 75, 20, 1000, 1, Status, G);
        }
        R->FindSize(Index, 10);
        R->HasSize(0.6);
        TObjectStream First;
        R->Store(First);
        First.SetPosition(0);
        TCatRadItem Back;
        Back.Load(First);
        TObjectStream A, B;
        R->Store(A);
        Back.Store(B);
        FUZZ_CHECK(dynamic_cast<TCustomMemoryStream*>(A.Stream())->Bytes() == dynamic_cast<TCustomMemoryStream*>(B.Stream())->Bytes());
        R->SetNItemsText(R->NItemsText());
        R->SetB0ItemsText(R->B0ItemsText());
        R->SetBeta3ItemsText(R->Beta3ItemsText());
    }
}

// Every underfloor construction asked its sums and calculations (no pipe is found, so the layers and
// formulas are what is exercised); its layout-A record read back writes the same bytes.
void AskUnderfloor(const String& Name, bool Layout16) {
    TCat Cat(nullptr);
    if (Layout16) Cat.LoadFromFile16(Name, FuzzVerInfo(), true, false);
    else Cat.LoadFromFile(Name, FuzzVerInfo(), true, false);
    Cat.ResolveLinks();
    for (Integer K = 0; K < Cat.GetCount(); ++K) {
        auto* U = dynamic_cast<TCatUFRadItem*>(Cat.GetItem(K));
        if (!U) continue;
        U->ApplyFormulas();
        U->RTop();
        U->RBottom();
        U->IsComplete();
        U->Calc(0, 45, 10, 20, 20, 0.15);
        TUFRadCalcData D;
        UFRadCalcStep(U, D);
        // A layer list's header carries its capacity at the time of writing, and a layout-A reading sizes
        // the list to its count (a 16-bit reading keeps the stored capacity): spare room, not data, so
        // the lists are sized to their counts before the bytes are compared.
        U->TopLayers()->SetLimit(U->TopLayers()->Count());
        U->BottomLayers()->SetLimit(U->BottomLayers()->Count());
        TObjectStream First;
        U->Store(First);
        First.SetPosition(0);
        TCatUFRadItem Back;
        Back.Load(First);
        TObjectStream A, B;
        U->Store(A);
        Back.Store(B);
        FUZZ_CHECK(dynamic_cast<TCustomMemoryStream*>(A.Stream())->Bytes() == dynamic_cast<TCustomMemoryStream*>(B.Stream())->Bytes());
        TStreamableObject* Copy = nullptr;
        U->CopyTo(Copy);
        delete Copy;
    }
}

QByteArray BytesOf(const TObjectStream& S) {
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

// A block that loaded: written and read back it writes the same bytes; it paints into a small bitmap
// and makes its mirrored variants.
void AskBlock(TBlock* B) {
    TObjectStream First;
    B->Store(First);
    First.SetPosition(0);
    TBlock Back;
    Back.Load(First);
    TObjectStream Again;
    Back.Store(Again);
    FUZZ_CHECK(BytesOf(First) == BytesOf(Again));
    Back.ResolveLinks(nullptr);
    Back.AfterResolveLinks();
    HDC Dc = CreateCompatibleDC(nullptr);
    HBITMAP Bmp = CreateCompatibleBitmap(Dc, 32, 32);
    HBITMAP Old = SelectBitmap(Dc, Bmp);
    Back.DrawInRect(Dc, TRect{0, 0, 32, 32}, 10);
    Back.GetMirrorVariant(true, true)->Draw(Dc, 16, 16, 1, 1, false);
    SelectBitmap(Dc, Old);
    DeleteObject(Bmp);
    DeleteDC(Dc);
}

void ReadBlockRecords(const uint8_t* Data, size_t Size) {
    for (Integer Version : {0, -1, -2}) {
        TObjectStream S;
        S.Write(Data, Integer(Size));
        S.SetPosition(0);
        S.SetVersionIndex(Version);
        TBlock B;
        try {
            B.Load(S);
        } catch (const Exception&) {
            continue;
        }
        AskBlock(&B);
    }
}

void AskBlocks(const String& Name) {
    TCat Cat(nullptr);
    Cat.LoadFromFile(Name, FuzzVerInfo(), true, false);
    Cat.ResolveLinks();
    for (Integer K = 0; K < Cat.GetCount(); ++K)
        if (auto* B = dynamic_cast<TBlock*>(Cat.GetItem(K))) AskBlock(B);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeCatalog();
    // Producer records (both layouts) are read by the same catalogue readers.
    InitializeProducers();
    InitializeMaterials();
    InitializeRadiators();
    InitializeUnderfloor();
    InitializeBlocks();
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
        AskRadiators(Name, Layout16);
        AskUnderfloor(Name, Layout16);
        if (!Layout16) AskBlocks(Name);
        // What loaded is written again and reads back to as many items.
        QFile::remove(Copy);
        if (Layout16 ? Full->SaveToFile16(Copy, FuzzVerInfo()) : Full->SaveToFile(Copy, FuzzVerInfo())) {
            std::unique_ptr<TCatCollection> Back(Layout16 ? TCatCollection::LoadFromFile16(Copy, FuzzVerInfo(), true, false)
                                                          : TCatCollection::LoadFromFile(Copy, FuzzVerInfo(), true, false));
            FUZZ_CHECK(Back->Count() == Full->Count());
        }
    }
    ReadBlockRecords(Data, Size);
    ReadBlockRecords(Data, Size);
    return 0;
}
