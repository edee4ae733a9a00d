// Pipe catalogues: the bytes as a pipe catalogue file read in both layouts (pipes with their rows, texts
// and embedded valve catalogues, insulation items), every pipe asked its questions (rows, DN texts,
// hydraulics, the valves of its sub-catalogues through the pipe) after link resolution, and what loaded
// written again: it reads back to as many items, and writing that again gives the same bytes.
#include "FuzzSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalogs/pipes/CatInsul.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesInit.h"
#include "catalogs/valves/DztItems.h"

#include "objects/ObjStream.h"
#include "platform/system/MessageBox.h"

#include <QFile>

#include <memory>

namespace {

// Each input is stored as fuzz.pipe and handled twice, first in the standard layout, then in the
// 16-bit one. A TCatCollection loaded from it is saved, reloaded and saved again to test the round
// trip; then a TCat loaded from the same file has its links resolved and hands its items to Ask,
// which passes a pipe's sub-catalogues on to AskValves. All loads and saves share this one version
// object, built on first use.
TFileVerInfo* FuzzVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTDKRUR4.00"), QStringLiteral("QOTDKRUR3.00"));
    return &V;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray ReadAll(const String& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Cat is used at once, so it must not be null. An Exception ends the questions for one valve only,
// and the loop goes on with the next.
void AskValves(TCat* Cat) {
    for (Integer I = 0; I < Cat->GetCount(); ++I) {
        auto* V = dynamic_cast<TCatDztOrFittItem0*>(Cat->GetItem(I));
        if (!V) continue;
        try {
            V->GetDnSet();
            for (Integer J : {0, 1, 255}) {
                V->GetDn(J);
                V->KvToZeta(J, 1.0);
                V->GetDp(J, 0.5);
            }
        } catch (const Exception&) {
        }
    }
}

// Nothing is caught here: an Exception leaves Ask and ends the caller's loop over the items,
// unlike in AskValves. Items of other classes are ignored.
void Ask(TCatItem* Item) {
    if (auto* P = dynamic_cast<TCatPipeItem*>(Item)) {
        String S;
        // The indexes start below zero and need not match an existing row, which is why DnRow's
        // result is tested before use.
        for (Integer I : {-1, 0, 1, 2, 40}) {
            P->GetDnText(I, true, S);
            P->GetDnText(I, false, S);
            P->DnomAt(I);
            P->ZetaFromKv(I, 2.0);
            P->KvFromZeta(I, 3.0);
            for (double V : {0.0, 1e-5, 1e-3, EmptyFloat}) {
                // The velocity goes on into FrictionFactor, so 0.0 and EmptyFloat also reach it as
                // whatever Velocity makes of them.
                const double w = P->Velocity(I, V, 0);
                P->FrictionFactor(I, w, 50, P->k);
                P->PressureLoss(I, V, 50, 10, 1e6, P->k, 0.0005);
            }
            if (TPipeDnItem* Row = P->DnRow(I)) {
                Row->CapacityL();
                Row->Weight();
            }
        }
        P->HasDnom(15);
        P->DnIndexOf(P->DnCollarMin);
        for (TCat* Sub : {P->DztCat(), P->FittCat(), P->ConnCat(), P->SetsCat()}) AskValves(Sub);
        TStreamableObject* Copy = nullptr;
        P->CopyTo(Copy);
        delete Copy;
        P->Pack();
    } else if (auto* I = dynamic_cast<TCatInsulItem*>(Item)) {
        for (Integer J = 0; J < I->DnCount(); ++J) I->DnRow(J)->G1mm();
        TStreamableObject* Copy = nullptr;
        I->CopyTo(Copy);
        delete Copy;
        I->Pack();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializePipes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Declared first, so it outlives every catalogue below and message boxes do not wait for a
    // user.
    TMessageBoxTestSink Boxes;
    const String Name = FuzzFolder() + QStringLiteral("/fuzz.pipe");
    const String Copy = FuzzFolder() + QStringLiteral("/copy.pipe");
    const String Again = FuzzFolder() + QStringLiteral("/again.pipe");
    {
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    for (bool Layout16 : {false, true}) {
        // Loading and saving stand outside the try, so an Exception from them escapes and stops
        // the fuzzer; only link resolution and the questions may throw.
        std::unique_ptr<TCatCollection> Full(Layout16 ? TCatCollection::LoadFromFile16(Name, FuzzVerInfo(), true, false)
                                                      : TCatCollection::LoadFromFile(Name, FuzzVerInfo(), true, false));
        // Removed so that a file from the previous layout or input cannot be compared by mistake.
        QFile::remove(Copy);
        QFile::remove(Again);
        if (Layout16 ? Full->SaveToFile16(Copy, FuzzVerInfo()) : Full->SaveToFile(Copy, FuzzVerInfo())) {
            std::unique_ptr<TCatCollection> Back(Layout16 ? TCatCollection::LoadFromFile16(Copy, FuzzVerInfo(), true, false)
                                                          : TCatCollection::LoadFromFile(Copy, FuzzVerInfo(), true, false));
            FUZZ_CHECK(Back->Count() == Full->Count());
            // The second writing is compared with the first, not with the input, whose bytes need
            // not be what the writer produces.
            if (Layout16 ? Back->SaveToFile16(Again, FuzzVerInfo()) : Back->SaveToFile(Again, FuzzVerInfo()))
                FUZZ_CHECK(ReadAll(Again) == ReadAll(Copy));
        }
        {
            // The questions get a load of their own, so ResolveLinks and Ask's Pack work on items
            // apart from those in Full and Back.
            TCat Cat(nullptr);
            if (Layout16) Cat.LoadFromFile16(Name, FuzzVerInfo(), true, false);
            else Cat.LoadFromFile(Name, FuzzVerInfo(), true, false);
            try {
                Cat.ResolveLinks();
                for (Integer I = 0; I < Cat.GetCount(); ++I) Ask(Cat.GetItem(I));
            } catch (const Exception&) {
            }
        }
    }
    return 0;
}
