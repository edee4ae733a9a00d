#include "UFRadHost.h"

#include "catalogs/materials/CatMatItems.h"
#include "catalogs/materials/MatLayer.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "objects/tools/Tools.h"

#include <QSet>

namespace {
[[noreturn]] void Refuse(const String& Why) { throw EReadError(QStringLiteral("CalcUFRad block refused: %1").arg(Why)); }

String Key(const String& Symbol) { return TrimStr(Symbol).toUpper(); }
}  // namespace

THostCalcBlock ReadCalcUFRadBlock(TObjectStream& S) {
    THostCalcBlock B;
    B.Item = std::make_unique<TCatUFRadItem>();
    B.Materials = std::make_unique<TObjectCollection>();
    try {
        B.Item->Load16(S);
    } catch (const std::exception& E) {
        Refuse(QStringLiteral("the construction does not read (%1)").arg(QString::fromUtf8(E.what())));
    }
    try {
        B.Materials->Load16(S);
    } catch (const std::exception& E) {
        Refuse(QStringLiteral("the materials do not read (%1)").arg(QString::fromUtf8(E.what())));
    }
    QSet<String> Sent;
    for (Integer I = 0; I < B.Materials->Count(); ++I) {
        TObject* O = B.Materials->At(I);
        auto* Material = dynamic_cast<TCatMatItem0*>(O);
        if (!Material)
            Refuse(QStringLiteral("object %1 of the materials is a %2, not a material").arg(I + 1).arg(O ? O->ClassName() : QStringLiteral("nil")));
        Sent.insert(Key(Material->GetSymbol()));
        Sent.insert(Key(Material->GetDisplaySymbol()));
    }
    for (const TObjectCollection* Layers : {B.Item->TopLayers(), B.Item->BottomLayers()}) {
        for (Integer I = 0; I < Layers->Count(); ++I) {
            const auto* Layer = dynamic_cast<const TMatLayer*>(Layers->At(I));
            if (!Layer) Refuse(QStringLiteral("a layer list holds another object"));
            if (IsBlank(Layer->MatSymbol())) continue;
            if (!Sent.contains(Key(Layer->MatSymbol())))
                Refuse(QStringLiteral("the layer material '%1' is not among the materials sent").arg(TrimStr(Layer->MatSymbol())));
        }
    }
    return B;
}
