#pragma once
// A small bindable class, a data module whose resource holds a record with every field kind bound to it,
// a catalogue stand-in and the registry stand-in the settings tests run against.
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/Records.h"
#include "platform/core/DataModule.h"

class TTestItem : public TPersistent {
    DECLARE_CLASS(TTestItem, TPersistent)
public:
    TTestItem() = default;
    String Symbol;
    bool Visible = false;
    bool Portrait = false;
    bool Landscape = false;
    Integer Typ = EmptyInt;
    Integer Style = EmptyInt;
    Integer Nel = EmptyInt;
    double L = EmptyFloat;
    double L2 = EmptyFloat;
    String L2Formula;
    Integer Count = EmptyInt;
    String CountFormula;
    Word Level = 0xFFFF;
    Byte Grey = 255;
};

class TDM_FieldTest : public TDataModule {
    DECLARE_CLASS(TDM_FieldTest, TDataModule)
public:
    explicit TDM_FieldTest(TComponent* Owner) : TDataModule(Owner) {}
    TDM_FieldTest(TComponent* Owner, TCreateNew N) : TDataModule(Owner, N) {}

    TLookUp* LU_Types = nullptr;
    TQVDBRecord* R_Item = nullptr;
    TPropertyStringField* PF_Symbol = nullptr;
    TPropertyBooleanField* PF_Visible = nullptr;
    TPropertyBooleanField* PF_Portrait = nullptr;
    TPropertyBooleanField* PF_Landscape = nullptr;
    TPropertyLookUpField* PF_Typ = nullptr;
    TPropertyIntegerField* PF_Nel = nullptr;
    TPropertyIntegerField* PF_Count = nullptr;
    TPropertyFloatField* PF_L = nullptr;
    TPropertyFloatField* PF_L2 = nullptr;
    TPropertyWordField* PF_Level = nullptr;
    TPropertyByteField* PF_Grey = nullptr;
    TCalculatedField* PF_Lall = nullptr;
    TDataStringField* DF_Note = nullptr;
    TDataBooleanField* DF_Flag = nullptr;
    TDataLookUpField* DF_Kind = nullptr;
    TDataFloatField* DF_Factor = nullptr;
    TDataIntegerField* DF_Steps = nullptr;
    TEventStringField* EF_Name = nullptr;
    TEventFloatField* EF_Power = nullptr;

    // What the event fields read and write.
    String Name_;
    double Power = EmptyFloat;
    void NameGet(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void NameSet(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PowerGet(TObject* Sender, double& Value);
    void PowerSet(TObject* Sender, double Value);
};

// A catalogue "Bloki" that shows every symbol and never picks one.
class TTestCatalog : public TCatalogBase {
public:
    explicit TTestCatalog(TComponent* Owner) : TCatalogBase(Owner) {}
    String CatalogCaption() const override { return QStringLiteral("Bloki"); }
    bool HasDisplaySymbol(const String&) override { return true; }
    void ViewSymbol(const String&) override {}
    bool SelectSymbol(const String&, String&) override { return false; }
    TBitmap* GetItemTypeGlyph(const String&) override { return nullptr; }
    void AddLinkedField(TCustomQVField*) override {}
    void RemoveLinkedField(TCustomQVField*) override {}
};

// Settings stores over a registry of their own, for the life of the object.
class TTestSettings {
public:
    TTestSettings();
    ~TTestSettings();
};
