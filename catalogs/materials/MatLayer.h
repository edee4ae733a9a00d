#pragma once
// One layer of a partition: a material named by its catalogue symbol and a thickness.
//
// Layout A: Int32 (reserved, 0), ForD, MatSymbol, Remarks (strings with a 16-bit length); D is not
// stored, the owner computes it again from ForD. Layout B: Int32, D (Real48), MatSymbol (16-bit length),
// ForD and Remarks (8-bit length).
#include "objects/Streamable.h"
#include "objects/tools/Tools.h"

#include <functional>

class TCatItem;
class TCatMatItem0;
class TObjectCollection;

// The building component that holds the layers: it gives their humidity condition and partition type.
class TMatLayerOwner {
public:
    virtual ~TMatLayerOwner() = default;
    virtual Integer GetHumCond() const = 0;
    // The partition type code, which gives the direction of heat flow (see AirLayerR).
    virtual Integer GetFlowGroup() const = 0;
};

// Finds a material by display symbol (the lambda catalogue, then the resistance catalogue) and replaces
// Symbol by the item's display symbol; set by the material module. Without it no material is found.
using TMaterialFinder = std::function<bool(String& Symbol, TCatItem*& Item)>;
TMaterialFinder& MaterialFinder();

class TMatLayer : public TLinesItem {
    DECLARE_CLASS(TMatLayer, TLinesItem)
    DECLARE_REG_CODE(604)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    // Marks a found material as used before writing.
    void Store(TObjectStream& S) override;
    // What Load16 reads (an underfloor construction written in the host's layout carries its layers).
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
    // Blank symbol and blank thickness formula.
    bool IsEmpty() const override;

    // Looks the material up by MatSymbol and keeps it; True when found.
    virtual bool ResolveMaterial();
    // The material kept by ResolveMaterial; nil when not found or when it has been freed since.
    TCatMatItem0* Material() const;

    String MatSymbol() const { return FMatSymbol; }
    void SetMatSymbol(const String& V);
    String ForD() const { return FForD; }
    void SetForD(const String& V) { FForD = V; }
    String Remarks() const { return FRemarks; }
    void SetRemarks(const String& V) { FRemarks = V; }
    Integer Reserved() const { return FReserved; }
    // The layer's own thickness, as typed (D gives the one that counts).
    double OwnD() const { return FD; }
    void SetD(double V) { FD = V; }

    // The material's imposed thickness when it has one, else the layer's.
    double GetD() const;
    String MatDescription() const;  // a single blank when the material is not found
    Integer MatTyp() const;         // EmptyInt when not found
    double Lambda() const;
    double LambdaZast() const;      // equivalent lambda
    double Ro() const;
    // The layer's resistance, also kept in LastR.
    double R() const;
    double LastR() const { return FLastR; }

    TObjectCollection* OwnerList() const { return FOwnerList; }
    TMatLayerOwner* OwnerItem() const { return FOwnerItem; }
    void SetOwners(TObjectCollection* List, TMatLayerOwner* Item) {
        FOwnerList = List;
        FOwnerItem = Item;
    }

private:
    Integer FReserved = 0;
    TCatMatItem0* FMaterial = nullptr;  // not owned
    uint64_t FMaterialSerial = 0;
    String FMatSymbol;
    double FD = EmptyFloat;
    String FForD;
    mutable double FLastR = EmptyFloat;
    String FRemarks;
    // The kept material; looked up again when none is kept or the kept one has gone.
    TCatMatItem0* Found() const;

    TObjectCollection* FOwnerList = nullptr;  // not owned
    TMatLayerOwner* FOwnerItem = nullptr;     // not owned
};
