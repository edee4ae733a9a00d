// Drawing-model records: the first byte chooses the record (0 layer, 1 legacy layer, 2 object base
// record, 3 legacy object base record, 4 attribute override, 5 view, 6 metafile holder, 7 bitmap holder),
// the rest is the stream. What was read in the current layout is written again, read back and written
// once more: the bytes must agree. The holders' pictures are also painted, in a colour mode.
#include "FuzzSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PictureHolders.h"
#include "drawing/UpdateRegion.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeDrawing();
    return 0;
}

namespace {
QByteArray Bytes(const TObjectStream& S) {
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

TObjectStream* Fill(TObjectStream& S, const QByteArray& B) {
    S.Write(B.constData(), Integer(B.size()));
    S.SetPosition(0);
    return &S;
}

template <class T, class Load, class Store> void RoundTrip(const QByteArray& Data, Load L, Store W) {
    TObjectStream In;
    Fill(In, Data);
    T First;
    try {
        L(First, In);
    } catch (const Exception&) {
        return;  // a clear error is the answer to damaged bytes
    }
    TObjectStream Out1;
    W(First, Out1);
    TObjectStream Again;
    Fill(Again, Bytes(Out1));
    T Second;
    L(Second, Again);
    TObjectStream Out2;
    W(Second, Out2);
    FUZZ_CHECK(Bytes(Out1) == Bytes(Out2));
}

// Plays what a holder read into a small image in the colour mode Mode.
void PaintHolder(TGraphic* G, Integer Mode) {
    QImage Image(32, 32, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    DrawState().DrawColorMode = Mode;
    DrawState().DrawFixedColor = TColor(RGB(0, 128, 0));
    if (auto* B = dynamic_cast<TBitmap*>(G)) StretchBitmap(B, Dc, 1, 1, 30, 30);
    else PlayMetafileColored(G, Dc, 1, 1, 30, 30, Mode != 7);
    DrawState().DrawColorMode = 1;
    DeleteDC(Dc);
}

template <class T> void Holder(const QByteArray& Data) {
    RoundTrip<T>(Data, [](T& H, TObjectStream& S) { H.Load(S); }, [](T& H, TObjectStream& S) { H.Store(S); });
    TObjectStream In;
    Fill(In, Data);
    T H;
    try {
        H.Load(In);
    } catch (const Exception&) {
        return;
    }
    PaintHolder(&H, Data.isEmpty() ? 1 : Integer(Data.back()) % 9);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const QByteArray Rest = FuzzBytes(Data + 1, Size - 1);
    try {
        switch (Data[0] % 8) {
        case 0:
            RoundTrip<TLayer>(Rest, [](TLayer& L, TObjectStream& S) { L.Load(S); },
                              [](TLayer& L, TObjectStream& S) { L.Store(S); });
            break;
        case 1: {
            TObjectStream S;
            Fill(S, Rest);
            TLayer L;
            L.Load16(S);
            TObjectStream Out;
            L.Store(Out);
            break;
        }
        case 2:
            RoundTrip<TGraphObject>(Rest, [](TGraphObject& O, TObjectStream& S) { O.Load(S); },
                                    [](TGraphObject& O, TObjectStream& S) { O.Store(S); });
            break;
        case 3: {
            TObjectStream S;
            Fill(S, Rest);
            TGraphObject O;
            O.Load16(S);
            break;
        }
        case 4:
            RoundTrip<TPenFontBrush>(Rest, [](TPenFontBrush& P, TObjectStream& S) { P.Load(S); },
                                     [](TPenFontBrush& P, TObjectStream& S) { P.Store(S); });
            break;
        case 6:
            Holder<TNewMetaFile>(Rest);
            break;
        case 7:
            Holder<TNewBitmap>(Rest);
            break;
        default:
            RoundTrip<TView>(Rest, [](TView& V, TObjectStream& S) { V.Load(S); },
                             [](TView& V, TObjectStream& S) { V.Store(S); });
            break;
        }
    } catch (const Exception&) {
    }
    return 0;
}
