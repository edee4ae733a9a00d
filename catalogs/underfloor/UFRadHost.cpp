/*
 * Rebuilds one construction and its materials from an object stream and hands them back only if
 * they fit together. The construction is loaded first and the material collection second, both
 * through a wrapper that notes any read that came up short. The symbols of the materials then form
 * a set against which the top and bottom layers are checked. Every failure ends in Refuse, whose
 * exception destroys the half-filled block.
 */
#include "UFRadHost.h"

#include "catalogs/materials/CatMatItems.h"
#include "catalogs/materials/MatLayer.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "objects/tools/Tools.h"
#include "platform/core/Streams.h"

#include <QSet>

namespace {
[[noreturn]] void Refuse(const String& Why) { throw EReadError(QStringLiteral("CalcUFRad block refused: %1").arg(Why)); }

// Used for the materials and for the layers alike, so " beton" in a layer finds "BETON" in the
// set.
String Key(const String& Symbol) { return TrimStr(Symbol).toUpper(); }

// The block's bytes as they are read: the object stream's readers take what arrives, so a block that
// ends inside a value is told here.
class TEndCheckedStream : public TStream {
public:
    explicit TEndCheckedStream(TStream* Source) : FSource(Source) {}
    int32_t Read(void* Buffer, int32_t Count) override {
        const int32_t Got = FSource->Read(Buffer, Count);
        // The flag is never cleared, so one test after a whole load covers all the reads made in
        // it.
        if (Got < Count) FShort = true;
        return Got;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return FSource->Seek(Offset, Origin); }
    int64_t Size() override { return FSource->Size(); }
    bool Short() const { return FShort; }

private:
    TStream* FSource;
    bool FShort = false;
};
}  // namespace

THostCalcBlock ReadCalcUFRadBlock(TObjectStream& S) {
    THostCalcBlock B;
    B.Item = std::make_unique<TCatUFRadItem>();
    B.Materials = std::make_unique<TObjectCollection>();
    if (!S.Stream()) Refuse(QStringLiteral("there is no data"));
    TEndCheckedStream Checked(S.Stream());
    TObjectStream In(static_cast<TStream*>(&Checked));
    try {
        B.Item->Load16(In);
    } catch (const std::exception& E) {
        Refuse(QStringLiteral("the construction does not read (%1)").arg(QString::fromUtf8(E.what())));
    }
    // This has to come before the materials are loaded: as the flag stays set, a cut inside the
    // construction would otherwise be reported as a cut in the materials.
    if (Checked.Short()) Refuse(QStringLiteral("the construction does not read (the block ends inside it)"));
    try {
        B.Materials->Load16(In);
    } catch (const std::exception& E) {
        Refuse(QStringLiteral("the materials do not read (%1)").arg(QString::fromUtf8(E.what())));
    }
    if (Checked.Short()) Refuse(QStringLiteral("the materials do not read (the block ends inside them)"));
    QSet<String> Sent;
    for (Integer I = 0; I < B.Materials->Count(); ++I) {
        TObject* O = B.Materials->At(I);
        auto* Material = dynamic_cast<TCatMatItem0*>(O);
        // The cast also gives null for a nil entry, so that is refused here too; the message
        // counts objects from 1.
        if (!Material)
            Refuse(QStringLiteral("object %1 of the materials is a %2, not a material").arg(I + 1).arg(O ? O->ClassName() : QStringLiteral("nil")));
        // A layer may name its material by either symbol, so both go into the set.
        Sent.insert(Key(Material->GetSymbol()));
        Sent.insert(Key(Material->GetDisplaySymbol()));
    }
    for (const TObjectCollection* Layers : {B.Item->TopLayers(), B.Item->BottomLayers()}) {
        for (Integer I = 0; I < Layers->Count(); ++I) {
            const auto* Layer = dynamic_cast<const TMatLayer*>(Layers->At(I));
            if (!Layer) Refuse(QStringLiteral("a layer list holds another object"));
            // A layer without a symbol refers to no material and has nothing to match.
            if (IsBlank(Layer->MatSymbol())) continue;
            if (!Sent.contains(Key(Layer->MatSymbol())))
                Refuse(QStringLiteral("the layer material '%1' is not among the materials sent").arg(TrimStr(Layer->MatSymbol())));
        }
    }
    return B;
}
