#pragma once
// A producer or distributor of the producers catalogue: the base item with contact data. Its producer is
// itself (the symbol), so its own producer field stays empty.
//
// Layout A: the base record (TSDPPicCatItem), then WWW, Email, Phone, Fax, Address.
// Layout B (the index "Produc.pro"): Int16 Typ (taken as 1), symbol, description, a dropped string,
// "Phone|WWW", "Fax|Email", Address.
#include "catalog/CatItems.h"

class TCatProdItem : public TSDPPicCatItem {
    DECLARE_CLASS(TCatProdItem, TSDPPicCatItem)
    DECLARE_REG_CODE(308)
public:
    TCatProdItem();

    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Writes the record Load16 reads (the older writer wrote one that did not read back).
    void Store16(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;

    String GetProducer() const override { return GetSymbol(); }
    String GetDisplayProducer() const override { return GetDisplaySymbol(); }
    void SetProducer(const String&) override {}
    TObject* GetPictureBlock() const override { return nullptr; }
    // The producer's information window (through ProducerInfoWindow()); error 20131 without one.
    void ShowInfo(TComponent* Owner) override;
    void ShowProducerInfo(TComponent* Form) override { ShowInfo(Form); }

    String WWW() const { return FWWW; }
    void SetWWW(const String& V) { FWWW = TrimStr(V); }
    String Email() const { return FEmail; }
    void SetEmail(const String& V) { FEmail = TrimStr(V); }
    String Phone() const { return FPhone; }
    void SetPhone(const String& V) { FPhone = TrimStr(V); }
    String Fax() const { return FFax; }
    void SetFax(const String& V) { FFax = TrimStr(V); }
    String Address() const { return FAddress; }
    void SetAddress(const String& V) { FAddress = TrimStr(V); }

private:
    String FWWW, FEmail, FPhone, FFax, FAddress;
};

// Shows a producer item's information window (set by the module that has the window); False when
// there is none.
using TProducerInfoWindow = std::function<bool(TComponent* Owner, TCatProdItem* Item)>;
TProducerInfoWindow& ProducerInfoWindow();
