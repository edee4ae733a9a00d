#pragma once
// The variable catalogue: named numeric values (TVarItem) in an unsorted catalogue with the bounds and
// decimals of its values.
#include "Cat.h"

class TVarItem : public TSDCatItem {
    DECLARE_CLASS(TVarItem, TSDCatItem)
    DECLARE_REG_CODE(329)
public:
    String GetText() const { return FText; }
    void SetText(const String& Value) {
        if (Value != FText) FText = Value;
    }
    double Value = 0;
    bool Flag1 = false;
    bool Flag2 = false;

    // Layout A: base record, text, Double value, two Booleans. Layout B: the 16-bit base record, the
    // text with an 8-bit length, Double, two Booleans .
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Writes what Load16 reads (a text over 255 characters raises EObjectStream -13).
    void Store16(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    String FText;
};

class TVarCat : public TCat {
    DECLARE_CLASS(TVarCat, TCat)
public:
    explicit TVarCat(TComponent* AOwner);
    Byte MaxSymbolSize = 8;
    Byte NumFp = 2;
    double MinValue = 0;
    double MaxValue = 0;

    void ReadItems(TObjectStream& S) override;
    // A variable catalogue stored inside another object: the items' body, then MaxSymbolSize, NumFp,
    // MinValue and MaxValue (Doubles in layout A, 6-byte reals in layout B). Store and Store16 write
    // what these read (WriteItems writes the body alone, as for every catalogue).
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S);
    void Store16(TObjectStream& S);
};
