// Valve catalogues: the bytes as a valve catalogue file read in both layouts, every item asked the
// valve questions (DN sets, Kv, drops, member choice) after link resolution, and what loaded written
// again: it reads back to as many items, and writing that again gives the same bytes.
#include "FuzzSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatCollection.h"
#include "catalogs/valves/DztInit.h"
#include "catalogs/valves/DztKinds.h"
#include "catalogs/valves/DztSeries.h"

#include "objects/ObjStream.h"
#include "platform/system/MessageBox.h"

#include <QFile>

#include <memory>

namespace {

// Both names of the valve files: the full catalogue and the legacy index.
TFileVerInfo* FuzzVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("QOTKDZTG4.00"), QStringLiteral("QOTKDZTG3.00"));
    return &V;
}

QByteArray ReadAll(const String& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The valve questions a selection asks; a clear error (an abstract question, a row that is not there) is
// an answer too.
void Ask(TCatItem* Item) {
    auto* V = dynamic_cast<TCatDztOrFittItem0*>(Item);
    if (!V) return;
    V->GetDnSet();
    V->GetConn1DnSet(255, 255);
    V->HasDn(15);
    V->GetAddToMat();
    V->IsSelectable();
    for (Integer I : {0, 1, 2, 5, 255}) {
        V->GetDn(I);
        V->GetConn1Dn(I);
        V->GetConn2Dn(I);
        V->GetConn3Dn(I);
        V->GetConnKey(1, I);
        V->GetConnKey(2, I);
        V->KvToZeta(I, 1.0);
        V->ZetaToKv(I, 10.0);
        V->GetDnPmax(I);
        V->GetDnQmax(I);
        String Text;
        V->DnIndexText(I, true, Text);
        for (double Q : {0.0, 0.5, EmptyFloat}) {
            try {
                V->GetKv(I, Q);
                V->GetDp(I, Q);
                V->GetDpThrottled(I, 0, Q);
                V->GetPresetDp(I, 0, Q);
            } catch (const Exception&) {
            }
        }
        try {
            V->GetKvMin(I);
            V->GetKvMax(I);
        } catch (const Exception&) {
        }
        try {
            V->GetCalcDnIndex(Byte(I), 0);
            V->NearestDnDown(Byte(I));
            V->NearestDnUp(Byte(I));
        } catch (const Exception&) {
        }
    }
    try {
        V->GetQmaxNominal();
    } catch (const Exception&) {
    }
    if (auto* S = dynamic_cast<TCatDztSeriesItem*>(V)) {
        Integer J = 0;
        S->MemberForDn(3, J);
        S->FirstMemberForDn(3);
        S->LastMemberForDn(3);
        try {
            S->SelectMemberForFlow(0.7);
        } catch (const Exception&) {
        }
    }
    TStreamableObject* Copy = nullptr;
    V->CopyTo(Copy);
    delete Copy;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeValves();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TMessageBoxTestSink Boxes;
    const String Name = FuzzFolder() + QStringLiteral("/fuzz.dzt");
    const String Copy = FuzzFolder() + QStringLiteral("/copy.dzt");
    const String Again = FuzzFolder() + QStringLiteral("/again.dzt");
    {
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    for (bool Layout16 : {false, true}) {
        {
            TCat Cat(nullptr);
            if (Layout16) Cat.LoadFromFile16(Name, FuzzVerInfo(), true, false);
            else Cat.LoadFromFile(Name, FuzzVerInfo(), true, false);
            try {
                Cat.ResolveLinks();
                for (Integer I = 0; I < Cat.GetCount(); ++I) Ask(Cat.GetItem(I));
            } catch (const Exception&) {
            }
        }
        std::unique_ptr<TCatCollection> Full(Layout16 ? TCatCollection::LoadFromFile16(Name, FuzzVerInfo(), true, false)
                                                      : TCatCollection::LoadFromFile(Name, FuzzVerInfo(), true, false));
        QFile::remove(Copy);
        QFile::remove(Again);
        if (Layout16 ? Full->SaveToFile16(Copy, FuzzVerInfo()) : Full->SaveToFile(Copy, FuzzVerInfo())) {
            std::unique_ptr<TCatCollection> Back(Layout16 ? TCatCollection::LoadFromFile16(Copy, FuzzVerInfo(), true, false)
                                                          : TCatCollection::LoadFromFile(Copy, FuzzVerInfo(), true, false));
            FUZZ_CHECK(Back->Count() == Full->Count());
            if (Layout16 ? Back->SaveToFile16(Again, FuzzVerInfo()) : Back->SaveToFile(Again, FuzzVerInfo()))
                FUZZ_CHECK(ReadAll(Again) == ReadAll(Copy));
        }
    }
    return 0;
}
