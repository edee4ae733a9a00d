#pragma once
// Insulation items: a pipe insulation of up to three layers and the sizes it comes in. Registered so that
// files holding them load; nothing computes with them.
//
// Size row, layout A: Symbol, CatSymbol, Doubles Dins, G1, G2, G3, Price, LRollMax, LBarMax, Int16 flags.
// Item, layout A (after TSDPPicCatItem): Doubles A0_L1, A1_L1, A2_L1, A0_L2, A1_L2, A2_L2, A0_L3, A1_L3,
//   A2_L3, RoL1, RoL2, RoL3, MaterialL1, MaterialL2, MaterialL3, Int32 TRmax, Tmax, TRmin, Tmin, Int16
//   InsulFlags, Int32 row count and the rows. Layout B is the base record's.
#include "catalog/CatItems.h"

// Row flags.
constexpr Word idNeedOrder = 0x0001;
constexpr Word idRemoved = 0x0002;
constexpr Word idNotRecommend = 0x0040;

// Insulation flags.
constexpr Word piCHInst = 0x0004;
constexpr Word piH2OCWInst = 0x0008;
constexpr Word piH2OHWWInst = 0x0010;
constexpr Word piFloorInst = 0x0020;

class TInsulDnItem : public TStreamableObject {
    DECLARE_CLASS(TInsulDnItem, TStreamableObject)
public:
    double Dins = EmptyFloat;  // inner diameter [m]
    double G1 = EmptyFloat, G2 = EmptyFloat, G3 = EmptyFloat;  // layer thicknesses [m]
    double Price = EmptyFloat;
    double LRollMax = EmptyFloat, LBarMax = EmptyFloat;
    Word Flags = 0;

    String Symbol() const { return FSymbol; }
    void SetSymbol(const String& Value) { FSymbol = TrimStr(Value); }
    String CatSymbol() const { return FCatSymbol; }
    void SetCatSymbol(const String& Value) { FCatSymbol = TrimStr(Value); }
    bool NeedOrder() const { return Flags & idNeedOrder; }
    void SetNeedOrder(bool V) { SetFlag(idNeedOrder, V); }
    bool Removed() const { return Flags & idRemoved; }
    void SetRemoved(bool V) { SetFlag(idRemoved, V); }
    bool NotRecommend() const { return Flags & idNotRecommend; }
    void SetNotRecommend(bool V) { SetFlag(idNotRecommend, V); }
    // Millimetre views (empty kept).
    double Dinsmm() const;
    void SetDinsmm(double Value);
    double G1mm() const;
    void SetG1mm(double Value);
    double G2mm() const;
    void SetG2mm(double Value);
    double G3mm() const;
    void SetG3mm(double Value);

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    void SetFlag(Word Bit, bool V) { Flags = V ? Word(Flags | Bit) : Word(Flags & ~Bit); }
    String FSymbol, FCatSymbol;
};

// Smallest size of a row in layout A.
constexpr Integer InsulDnRowSizeA = 2 + 2 + 7 * 8 + 2;

class TCatInsulItem : public TSDPPicCatItem {
    DECLARE_CLASS(TCatInsulItem, TSDPPicCatItem)
    DECLARE_REG_CODE(309)
public:
    TCatInsulItem();
    ~TCatInsulItem() override;

    double A0_L1 = EmptyFloat, A1_L1 = EmptyFloat, A2_L1 = EmptyFloat;
    double A0_L2 = EmptyFloat, A1_L2 = EmptyFloat, A2_L2 = EmptyFloat;
    double A0_L3 = EmptyFloat, A1_L3 = EmptyFloat, A2_L3 = EmptyFloat;
    double RoL1 = EmptyFloat, RoL2 = EmptyFloat, RoL3 = EmptyFloat;
    Integer TRmax = EmptyInt, Tmax = EmptyInt, TRmin = EmptyInt, Tmin = EmptyInt;
    Word InsulFlags = 0;
    String MaterialL1() const { return FMaterial[0]; }
    void SetMaterialL1(const String& Value) { FMaterial[0] = TrimStr(Value); }
    String MaterialL2() const { return FMaterial[1]; }
    void SetMaterialL2(const String& Value) { FMaterial[1] = TrimStr(Value); }
    String MaterialL3() const { return FMaterial[2]; }
    void SetMaterialL3(const String& Value) { FMaterial[2] = TrimStr(Value); }

    Integer DnCount() const;
    TInsulDnItem* DnRow(Integer Index) const;  // nil outside the rows
    void InsertDnRow(Integer Index, TInsulDnItem* Row);
    TObjectCollection* DnItems() const { return FDnItems; }

    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;
    // The information dialog shows nothing for insulation.
    void ShowInfo(TComponent*) override {}

private:
    String FMaterial[3];
    TObjectCollection* FDnItems;
};
