/*
 * Ties a layer to a catalogue material by symbol and derives the layer's values from it. The
 * getters go through Found, which returns the kept material while it is alive and otherwise asks
 * the shared MaterialFinder again. Values that depend on humidity, heat flow or position in the
 * construction also need the owners given by SetOwners. Loading or changing the symbol drops the
 * kept material, so the next getter looks it up afresh.
 */
#include "MatLayer.h"

#include "CatMatItems.h"

#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TMatLayer, TLinesItem)
    PROPERTY("MatSymbol", &TMatLayer::MatSymbol, &TMatLayer::SetMatSymbol)
    PROPERTY("D", &TMatLayer::GetD, &TMatLayer::SetD)
    PROPERTY("ForD", &TMatLayer::ForD, &TMatLayer::SetForD)
    PROPERTY("Remarks", &TMatLayer::Remarks, &TMatLayer::SetRemarks)
    PROPERTY_READONLY("MatDescription", &TMatLayer::MatDescription)
    PROPERTY_READONLY("MatTyp", &TMatLayer::MatTyp)
    PROPERTY_READONLY("Lambda", &TMatLayer::Lambda)
    PROPERTY_READONLY("LambdaZast", &TMatLayer::LambdaZast)
    PROPERTY_READONLY("Ro", &TMatLayer::Ro)
    PROPERTY_READONLY("R", &TMatLayer::R)
END_CLASS

TMaterialFinder& MaterialFinder() {
    // One finder is shared by all layers. It starts empty, and callers assign through the returned
    // reference.
    static TMaterialFinder Finder;
    return Finder;
}

void TMatLayer::Load(TObjectStream& S) {
    S.ReadInteger(FReserved);
    FForD = S.ReadString();
    FMatSymbol = S.ReadString();
    FRemarks = S.ReadString();
    // The kept pointer belonged to the previous symbol; dropping it forces a lookup with the one
    // just read.
    FMaterial = nullptr;
}

void TMatLayer::Load16(TObjectStream& S) {
    S.ReadInteger(FReserved);
    S.ReadReal48(FD);
    FMatSymbol = S.ReadString();
    S.ReadShortStr(FForD);
    S.ReadShortStr(FRemarks);
    FMaterial = nullptr;
}

void TMatLayer::Store(TObjectStream& S) {
    // Found may run a catalogue lookup here, so the flag is set even if no getter was called
    // before.
    if (TCatMatItem0* Item = Found()) Item->SetFlags(Item->Flags() | cifMatUsed);
    S.WriteInteger(FReserved);
    S.WriteString(FForD);
    S.WriteString(FMatSymbol);
    S.WriteString(FRemarks);
}

void TMatLayer::Store16(TObjectStream& S) {
    S.WriteInteger(FReserved);
    S.WriteReal48(FD);
    S.WriteString(FMatSymbol);
    for (const String* Text : {&FForD, &FRemarks}) {
        const QByteArray Bytes = AnsiEncode(*Text);
        // The limit applies to encoded bytes, because the length goes into a single byte: 255
        // passes, 256 throws.
        if (Bytes.size() > 255) throw EObjectStream(-13, {qint64(Bytes.size())});
        S.WriteByte(Byte(Bytes.size()));
        if (!Bytes.isEmpty()) S.Write(Bytes.constData(), Integer(Bytes.size()));
    }
}

// The owners are not copied, so a new copy gives no Lambda until SetOwners is called on it.
void TMatLayer::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TMatLayer> C(Dest);
    C->FReserved = FReserved;
    C->FMaterial = FMaterial;
    C->FMaterialSerial = FMaterialSerial;
    C->FMatSymbol = FMatSymbol;
    C->FD = FD;
    C->FForD = FForD;
    C->FLastR = FLastR;
    C->FRemarks = FRemarks;
    C.Commit();
}

bool TMatLayer::IsEmpty() const { return FMatSymbol.trimmed().isEmpty() && FForD.trimmed().isEmpty(); }

bool TMatLayer::ResolveMaterial() {
    FMaterial = nullptr;
    TCatItem* Item = nullptr;
    // The finder rewrites the symbol it is given; the local copy leaves FMatSymbol as the user
    // entered it.
    String Symbol = FMatSymbol;
    if (FMatSymbol.isEmpty() || !MaterialFinder() || !MaterialFinder()(Symbol, Item)) return false;
    // Only a material answers the material interface.
    FMaterial = dynamic_cast<TCatMatItem0*>(Item);
    FMaterialSerial = FMaterial ? FMaterial->Serial() : 0;
    return FMaterial != nullptr;
}

TCatMatItem0* TMatLayer::Material() const {
    // FMaterial may point to a freed item, so it must pass IsLive before it is used. The serial
    // tells the kept item from another one later created at the same address.
    return FMaterial && TCatMatItem0::IsLive(FMaterial, FMaterialSerial) ? FMaterial : nullptr;
}

TCatMatItem0* TMatLayer::Found() const {
    if (TCatMatItem0* Item = Material()) return Item;
    // Const getters may fill the cache, hence the cast. A failed lookup is not remembered and is
    // repeated on the next call.
    return const_cast<TMatLayer*>(this)->ResolveMaterial() ? FMaterial : nullptr;
}

void TMatLayer::SetMatSymbol(const String& V) {
    const String Symbol = TrimStr(V);
    if (Symbol != FMatSymbol) FMaterial = nullptr;
    FMatSymbol = Symbol;
}

double TMatLayer::GetD() const {
    const TCatMatItem0* Item = Found();
    return Item ? Item->GetThickness(FD) : FD;
}

String TMatLayer::MatDescription() const {
    const TCatMatItem0* Item = Found();
    return Item ? Item->GetDescription() : QStringLiteral(" ");
}

Integer TMatLayer::MatTyp() const {
    const TCatMatItem0* Item = Found();
    return Item ? Item->GetTyp() : EmptyInt;
}

double TMatLayer::Lambda() const {
    const TCatMatItem0* Item = Found();
    return Item && FOwnerItem ? Item->GetLambdaByHumCond(FOwnerItem->GetHumCond()) : EmptyFloat;
}

double TMatLayer::LambdaZast() const {
    const TCatMatItem0* Item = Found();
    if (dynamic_cast<const TCatMatLamItem*>(Item)) return Lambda();
    if (dynamic_cast<const TCatMatRItem*>(Item)) {
        double D = GetD();
        const double LayerR = R();
        // Testing D for EmptyFloat first ensures that an unset thickness is not replaced by 1
        // below. The limit on R prevents division by zero.
        if (D == EmptyFloat || LayerR == EmptyFloat || LayerR <= 1e-15) return EmptyFloat;
        // A layer without thickness is treated as 1 thick: R = 0.16 gives 1 / 0.16 = 6.25, while D
        // = 0.1 with R = 0.5 gives 0.2.
        if (D < 1e-12) D = 1;
        return D / LayerR;
    }
    return EmptyFloat;
}

double TMatLayer::Ro() const {
    const TCatMatItem0* Item = Found();
    return Item ? Item->GetRo() : EmptyFloat;
}

double TMatLayer::R() const {
    const TCatMatItem0* Item = Found();
    if (!Item) {
        FLastR = EmptyFloat;
        return FLastR;
    }
    const Integer FlowGroup = FOwnerItem ? FOwnerItem->GetFlowGroup() : EmptyInt;
    const Integer HumCond = FOwnerItem ? FOwnerItem->GetHumCond() : EmptyInt;
    const Integer Index = FOwnerList ? FOwnerList->IndexOf(const_cast<TMatLayer*>(this)) : -1;
    // The material receives the list only with a valid index; a layer outside its list passes -1
    // and null.
    FLastR = Item->GetLayerR(FlowGroup, HumCond, Index, Index >= 0 ? FOwnerList : nullptr, GetD());
    return FLastR;
}
