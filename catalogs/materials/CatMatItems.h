#pragma once
// Building materials: homogeneous materials given by lambda, non-homogeneous layers given by their
// resistance, and the three air layers whose resistance comes from the standard's table. Every class
// answers the material interface: lambda by humidity condition, imposed thickness, layer resistance.
//
// Layout A of TCatMatItem: the base record (TSDPPicCatItem), CatSymbol, Roughness (byte), AbsS, AbsT,
// Trans, TransS, Ref, RefFactor, ShadingFactor, Ro, CW, D (Doubles); the lambda item adds LamSW, LamW,
// Delta, the resistance item RSW, RW, RPary.
// Layout B (16-bit): the base record up to the producer, Predefinied (byte), then Real48 values (lambda
// item: LamSW, LamW, Ro, Delta; resistance item: RSW, RW, RPary) and an Int16 nobody reads. Everything
// else reads as 0, except the lambda item's D, which reads empty.
// Air layers store only the base record in both layouts.
#include "catalog/CatItems.h"

#include <cstdint>

class TObjectCollection;

// Humidity conditions of a building component.
constexpr Integer hcModeratelyHumid = 0;  // "Średnio wilgotne"
constexpr Integer hcHumid = 1;            // "Wilgotne"

// The standards for air-layer resistances (the setting "Norma na wsp. U").
constexpr Integer unPN91 = 0;      // "PN-91/B-02020"
constexpr Integer unISO6946 = 1;   // "PN-EN ISO 6946"

// The standard the air layers use; 1 until the material module reads its setting.
Integer& MaterialUNorm();

// Resistance in m2K/W of an unventilated air layer of thickness D (m) for a partition type code:
// heat flow upwards 4, 8, 10, 11, 12; downwards 5, 6, 7, 9; horizontal 13, 14, 15. Linear between the
// table's thicknesses, the first value below the first, the last value beyond the last. EmptyFloat for
// an empty thickness or code, and for a code of no group.
double AirLayerR(Integer Norm, Integer FlowGroup, double D);

// Bit of the stored flag word that marks a material as used by a stored layer.
constexpr LongWord cifMatUsed = 0x200;

// The material interface. No fields of its own: its accessors set nothing and answer empty values.
class TCatMatItem0 : public TSDPPicCatItem {
    DECLARE_CLASS(TCatMatItem0, TSDPPicCatItem)
public:
    TCatMatItem0();
    ~TCatMatItem0() override;
    // Layers keep the material they found; they check through this that it still exists (a catalogue
    // may have been emptied since) and that its address is not that of a newer item.
    static bool IsLive(const TCatMatItem0* Item, uint64_t Serial);
    uint64_t Serial() const { return FSerial; }

    virtual void SetRoughness(Integer) {}
    virtual Integer GetRoughness() const { return EmptyInt; }
    virtual void SetAbsS(double) {}
    virtual double GetAbsS() const { return EmptyFloat; }
    virtual void SetAbsT(double) {}
    virtual double GetAbsT() const { return EmptyFloat; }
    virtual void SetTrans(double) {}
    virtual double GetTrans() const { return EmptyFloat; }
    virtual void SetTransS(double) {}
    virtual double GetTransS() const { return EmptyFloat; }
    virtual void SetRef(double) {}
    virtual double GetRef() const { return EmptyFloat; }
    virtual void SetRefFactor(double) {}
    virtual double GetRefFactor() const { return EmptyFloat; }
    virtual void SetShadingFactor(double) {}
    virtual double GetShadingFactor() const { return EmptyFloat; }
    virtual void SetRo(double) {}
    virtual double GetRo() const { return EmptyFloat; }
    virtual void SetCW(double) {}
    virtual double GetCW() const { return EmptyFloat; }
    virtual void SetCatSymbol(const String&) {}
    virtual String GetCatSymbol() const { return String(); }

    // Lambda in W/(m K) for humidity condition 0 or 1.
    virtual double GetLambdaByHumCond(Integer HumCond) const;
    // The material's own thickness when it imposes one, else Default.
    virtual double GetThickness(double Default) const { return Default; }
    // Resistance in m2K/W of a layer of thickness D made of this material, at position LayerIndex of
    // Layers (may be nil), in a partition of type FlowGroup.
    virtual double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                             double D) const;

    bool CanModify() const override { return !Predefinied(); }

private:
    uint64_t FSerial;
};

class TCatMatItem : public TCatMatItem0 {
    DECLARE_CLASS(TCatMatItem, TCatMatItem0)
public:
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;

    void SetRoughness(Integer V) override { FRoughness = IntToEmptyByte(V); }
    Integer GetRoughness() const override { return ByteToEmptyInt(FRoughness); }
    void SetAbsS(double V) override { FAbsS = V; }
    double GetAbsS() const override { return FAbsS; }
    void SetAbsT(double V) override { FAbsT = V; }
    double GetAbsT() const override { return FAbsT; }
    void SetTrans(double V) override { FTrans = V; }
    double GetTrans() const override { return FTrans; }
    void SetTransS(double V) override { FTransS = V; }
    double GetTransS() const override { return FTransS; }
    void SetRef(double V) override { FRef = V; }
    double GetRef() const override { return FRef; }
    void SetRefFactor(double V) override { FRefFactor = V; }
    double GetRefFactor() const override { return FRefFactor; }
    void SetShadingFactor(double V) override { FShadingFactor = V; }
    double GetShadingFactor() const override { return FShadingFactor; }
    void SetRo(double V) override { FRo = V; }
    double GetRo() const override { return FRo; }
    void SetCW(double V) override { FCW = V; }
    double GetCW() const override { return FCW; }
    void SetCatSymbol(const String& V) override { FCatSymbol = TrimStr(V); }
    String GetCatSymbol() const override { return FCatSymbol; }
    double GetD() const { return FD; }
    void SetD(double V) { FD = V; }

    double GetThickness(double Default) const override { return FD != EmptyFloat ? FD : Default; }

protected:
    // Layout B leaves every property 0 (what the older reader left).
    void ClearForLayout16();
    // Predefinied, read or written after the 16-bit base record.
    void LoadPredefinied16(TObjectStream& S);

    String FCatSymbol;
    Byte FRoughness = EmptyByte;
    double FAbsS = EmptyFloat, FAbsT = EmptyFloat, FTrans = EmptyFloat, FTransS = EmptyFloat;
    double FRef = EmptyFloat, FRefFactor = EmptyFloat, FShadingFactor = EmptyFloat;
    double FRo = EmptyFloat, FCW = EmptyFloat;
    double FD = EmptyFloat;
};

class TCatMatLamItem : public TCatMatItem {
    DECLARE_CLASS(TCatMatLamItem, TCatMatItem)
    DECLARE_REG_CODE(600)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Writes the record Load16 reads (the older writer stopped after the producer, so the lambdas were
    // lost).
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;

    double LamSW() const { return FLamSW; }
    void SetLamSW(double V) { FLamSW = V; }
    double LamW() const { return FLamW; }
    void SetLamW(double V) { FLamW = V; }
    double Delta() const { return FDelta; }
    void SetDelta(double V) { FDelta = V; }

    double GetLambdaByHumCond(Integer HumCond) const override;
    double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                     double D) const override;

private:
    double FLamSW = EmptyFloat, FLamW = EmptyFloat, FDelta = EmptyFloat;
};

class TCatMatRItem : public TCatMatItem {
    DECLARE_CLASS(TCatMatRItem, TCatMatItem)
    DECLARE_REG_CODE(601)
public:
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Writes the record Load16 reads (see TCatMatLamItem::Store16).
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;

    double RSW() const { return FRSW; }
    void SetRSW(double V) { FRSW = V; }
    double RW() const { return FRW; }
    void SetRW(double V) { FRW = V; }
    double RPary() const { return FRPary; }
    void SetRPary(double V) { FRPary = V; }

    // RSW or RW; EmptyFloat for any other condition.
    double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                     double D) const override;

private:
    double FRSW = EmptyFloat, FRW = EmptyFloat, FRPary = EmptyFloat;
};

// Unventilated air layer (Typ 1): the table value.
class TCatMatWPItem : public TCatMatItem0 {
    DECLARE_CLASS(TCatMatWPItem, TCatMatItem0)
    DECLARE_REG_CODE(608)
public:
    TCatMatWPItem();
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    // A copy keeps its class (the older copy made a plain catalogue item, which has no resistance).
    void CopyTo(TStreamableObject*& Dest) const override;
    bool CanModify() const override { return false; }
    double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                     double D) const override;

protected:
    virtual Integer AirLayerTyp() const { return 1; }
};

// Slightly ventilated air layer (Typ 2): half the table value, 0.15 when the layers after it exceed 0.15.
class TCatMatSWWPItem : public TCatMatWPItem {
    DECLARE_CLASS(TCatMatSWWPItem, TCatMatWPItem)
    DECLARE_REG_CODE(612)
public:
    TCatMatSWWPItem();
    void CopyTo(TStreamableObject*& Dest) const override;
    double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                     double D) const override;

protected:
    Integer AirLayerTyp() const override { return 2; }
};

// Well ventilated air layer (Typ 3): no resistance, and none for the layers after it.
class TCatMatDWWPItem : public TCatMatWPItem {
    DECLARE_CLASS(TCatMatDWWPItem, TCatMatWPItem)
    DECLARE_REG_CODE(613)
public:
    TCatMatDWWPItem();
    void CopyTo(TStreamableObject*& Dest) const override;
    double GetLayerR(Integer FlowGroup, Integer HumCond, Integer LayerIndex, TObjectCollection* Layers,
                     double D) const override;

protected:
    Integer AirLayerTyp() const override { return 3; }
};

// The resistance that a layer placed after a well ventilated air layer counts.
constexpr double VentilatedLayerR = 1e-5;

// Starts the catalogue engine (which makes the version descriptions of both material files) and the
// producers module, and registers the material classes, the three material modules and their forms
// (the server creates the modules by class name), once.
void InitializeMaterials();
