// The host's CalcUFRad block: the construction in layout B and the collection of materials read; what
// reads computes its sums and flux against the materials it brought, and written in the host's layout
// and read again gives the same bytes on the next round.
#include "FuzzSupport.h"
#include "UnderfloorSupport.h"

#include "catalogs/materials/MatLayer.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/underfloor/UFRadHost.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "objects/tools/Tools.h"
#include "platform/core/MemoryStream.h"

namespace {
QByteArray Written(const THostCalcBlock& B) {
    TObjectStream S;
    B.Item->Store16(S);
    B.Materials->Store16(S);
    return static_cast<TMemoryStream*>(S.Stream())->Bytes();
}

THostCalcBlock Read(const QByteArray& Bytes) {
    TObjectStream S;
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    S.SetPosition(0);
    return ReadCalcUFRadBlock(S);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeUnderfloor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    try {
        THostCalcBlock B = Read(FuzzBytes(Data, Size));
        QByteArray First;
        {
            const TBlockMaterials Own(B.Materials.get());
            B.Item->ResolveLinks(nullptr);
            B.Item->ApplyFormulas();
            (void)B.Item->RTop();
            (void)B.Item->RBottom();
            (void)B.Item->IsComplete();
            (void)B.Item->Calc(0, 45, 10, 20, 20, 0.15);
            First = Written(B);
        }
        const THostCalcBlock Again = Read(First);
        FUZZ_CHECK(Written(Again) == First);
    } catch (const Exception&) {
        // a clear error is the right answer to a damaged block
    }
    return 0;
}
