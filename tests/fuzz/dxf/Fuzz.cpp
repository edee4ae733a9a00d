// DXF drawings: read into the document model, written back byte for byte (and without dangling objects),
// every index looked at, drawn (extents and a small picture, with the entities visited bounded), a layer
// edited and the result read again.
#include "FuzzSupport.h"

#include "cad/CadRender.h"
#include "cad/DxfDocument.h"
#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeGraphics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray Bytes = FuzzBytes(Data, Size);
    std::unique_ptr<TDxfDocument> D;
    try {
        D = TDxfDocument::Read(Bytes);
    } catch (const Exception&) {
        return 0;   // a clear error is the right answer to damaged bytes
    }
    FUZZ_CHECK(D->Write() == Bytes);
    for (const TDxfLayer& L : D->Layers()) FUZZ_CHECK(D->FindLayer(L.Name) >= 0);
    for (const TDxfLinetype& L : D->Linetypes()) (void)D->FindLinetype(L.Name);
    for (const TDxfBlock& B : D->Blocks())
        for (const TDxfEntity& E : B.Entities) (void)E.Object(*D).Double(10);
    for (const TDxfEntity& E : D->Entities()) {
        if (E.Handle) FUZZ_CHECK(D->FindHandle(E.Handle).Valid());
        (void)D->Tags(E.Children).size();
        (void)D->Decode(E.Object(*D).String(1));
    }
    // Left without what refers to missing objects, the drawing still reads.
    try {
        (void)TDxfDocument::Read(D->WriteWithoutDangling());
    } catch (const Exception&) {
        FUZZ_CHECK(!"a drawing without its dangling objects no longer reads");
    }
    double X0, Y0, X1, Y1;
    (void)D->HeaderExtents(X0, Y0, X1, Y1);
    // Whatever the blocks' fan-out, the walk stays within its bounds.
    TCadWalkStats Stats;
    TCadWalkOptions Options;
    Options.Stats = &Stats;
    const TCadBox Box = CadExtents(*D, Options);
    FUZZ_CHECK(Stats.Visits <= CadMaxVisits + int64_t(D->Entities().size()));
    if (!Box.Empty) {
        if (HENHMETAFILE M = RenderCadToMetafile(*D, Box, 64, 48, 3200, 2400, 0.5, {})) DeleteEnhMetaFile(M);
    }
    (void)D->InsUnits();
    if (!D->Layers().empty()) {
        const size_t Count = D->Layers().size();
        const TDxfLayer First = D->Layers().front();
        D->SetLayerState(0, {First.Color % 255 + 1, !First.On, !First.Plot, 25});
        std::unique_ptr<TDxfDocument> Again;
        try {
            Again = TDxfDocument::Read(D->Write());
        } catch (const Exception&) {
            FUZZ_CHECK(!"an edited drawing no longer reads");
        }
        FUZZ_CHECK(Again->Layers().size() == Count);
        FUZZ_CHECK(Again->Layers().front().Color == First.Color % 255 + 1);
        FUZZ_CHECK(Again->Layers().front().On == !First.On);
        FUZZ_CHECK(Again->Entities().size() == D->Entities().size());
    }
    return 0;
}
