#include "catalogs/common/CatModuleSetup.h"

#include "catalog/CatItemForm.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"

namespace {
// Clears the catalogue's current item when the scope ends (also after a failure).
struct TClearCurrentItem {
    TCustomCat* Cat;
    ~TClearCurrentItem() { Cat->ItemSelChange(nullptr, false); }
};
}  // namespace

void ReadCatOptions(TCustomCat* Cat, TCustomCat* IndCat, const String& ModuleName) {
    for (auto [C, Section] : {std::pair<TCustomCat*, const char*>{Cat, "Cat\\"}, {IndCat, "IndCat\\"}}) {
        const String S = QString::fromLatin1(Section) + ModuleName;
        C->SelectEx = ReadSettingBool(S, QStringLiteral("SelectEx"), 1, true);
        C->ViewEx = ReadSettingBool(S, QStringLiteral("ViewEx"), 1, true);
        C->InitialDir = ReadSettingString(S, QStringLiteral("InitialDir"), 1, String());
    }
}

String SelectInModuleCat(TCustomCat* C, const String& Symbol, const TTypeFilter* Filter) {
    TClearCurrentItem Clear{C};
    String Result = Symbol;
    if (C->SelectCatDlg()) C->Select(Symbol, Filter, Result);
    return Result;
}

void ViewInModuleCat(TCustomCat* C, const String& Symbol, const TTypeFilter* Filter) {
    TClearCurrentItem Clear{C};
    String Result;
    C->View(Symbol, Filter, Result);
}

TCatItem* LoadIntoCache(TIndCatItem* Entry, TCustomCat* TempCat, TCustomCat* IndCat) {
    TCatItem* Item = nullptr;
    try {
        Item = Entry->LoadItem();
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!Item) return nullptr;
    TempCat->SetSorted(false);
    TempCat->AddItem(Item);
    Item->ResolveLinks(IndCat);
    Item->AfterResolveLinks();
    return Item;
}

bool ItemFormSettled(TCustomQVDBRecord* Record, TCatItem* Item, TComponent*& Form) {
    Record->SetLinkObjectSilent(nullptr);
    if (Item && Form && Form->Tag() == Integer(Item->GetRegCode())) return true;
    if (Item) return false;
    Form = nullptr;
    return true;
}

TCatItem* LinkShownItem(TCustomQVDBRecord* Record, TObject* Sender, TCatItem* NewItem, bool GetDataFromItem,
                        const TFindFullItem& FindFull) {
    if (GetDataFromItem) Record->SetFieldData();
    auto* C = dynamic_cast<TCustomCat*>(Sender);
    if (!C || !(C->ViewEx || C->SelectEx || C->DisplayMode() == cdmEditItems)) return nullptr;
    TCatItem* Shown = NewItem;
    if (auto* Entry = dynamic_cast<TIndCatItem*>(NewItem)) {
        TCatItem* Full = nullptr;
        if (FindFull(Entry->GetSymbol(), Full)) Shown = Full;
    }
    if (Shown) Record->SetLinkObject(Shown);
    else Record->SetLinkObjectSilent(nullptr);
    return Shown;
}

void TellItemForm(TObject* Sender, TCatItem* Item, bool GetDataFromItem) {
    auto* C = dynamic_cast<TCustomCat*>(Sender);
    if (auto* Form = C ? dynamic_cast<TCustomCatItemForm0*>(C->CurrentItemForm()) : nullptr; Form && Form->OnItemSelChange)
        Form->OnItemSelChange(Sender, Item, GetDataFromItem);
}

namespace {
String FieldNameOf(const String& ControlName) {
    for (const char* Prefix : {"L_", "U_", "ED_", "CB_", "CHB_", "MB_"}) {
        const String P = QString::fromLatin1(Prefix);
        if (ControlName.startsWith(P)) return QStringLiteral("PF_") + ControlName.mid(P.size());
    }
    return String();
}

void Bind(TComponent* C, TCustomQVField* Field) {
    auto* F = dynamic_cast<TQVField*>(Field);
    if (auto* L = dynamic_cast<TCustomDBCaptionLabel*>(C)) L->SetQVField(F);
    else if (auto* E = dynamic_cast<TQVDBEdit*>(C)) E->SetQVField(F);
    else if (auto* Combo = dynamic_cast<TQVDBLookUpComboBox*>(C)) Combo->SetQVField(F);
    else if (auto* M = dynamic_cast<TQVDBMemo*>(C)) M->SetQVField(F);
    else if (auto* B = dynamic_cast<TQVDBCheckBox*>(C)) B->SetQVField(dynamic_cast<TCustomBooleanField*>(Field));
}
}  // namespace

void BindFormControls(TComponent* Form, const std::function<TCustomQVField*(const String& FieldName)>& FindField) {
    for (Integer I = 0; I < Form->ComponentCount(); ++I) {
        TComponent* C = Form->Components(I);
        const String Name = FieldNameOf(C->Name());
        if (!Name.isEmpty()) Bind(C, FindField(Name));
    }
}

TIndCatItem* FindIndexEntry(TCustomCat* IndCat, const String& Wanted, bool ByDisplaySymbol) {
    for (Integer I = 0; I < IndCat->GetCount(); ++I) {
        TCatItem* E = IndCat->GetItem(I);
        if (AnsiSameText(ByDisplaySymbol ? E->GetDisplaySymbol() : E->GetSymbol(), Wanted)) return dynamic_cast<TIndCatItem*>(E);
    }
    return nullptr;
}

bool FindFullInModuleCats(TCustomCat* Cat, TCustomCat* TempCat, TCustomCat* IndCat, String& Symbol, bool ByDisplaySymbol,
                          TCatItem*& Item) {
    Item = nullptr;
    auto Found = [&](TCatItem* I) {
        Item = I;
        if (I) Symbol = ByDisplaySymbol ? I->GetDisplaySymbol() : I->GetSymbol();
        return I != nullptr;
    };
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0)
        return Found(ByDisplaySymbol ? Cat->FindByDisplaySymbol(Symbol) : Cat->FindBySymbol(Symbol));
    if (Found(ByDisplaySymbol ? TempCat->FindByDisplaySymbol(Symbol) : TempCat->FindBySymbol(Symbol))) return true;
    TIndCatItem* Index = FindIndexEntry(IndCat, TrimStr(Symbol), ByDisplaySymbol);
    return Index && Found(LoadIntoCache(Index, TempCat, IndCat));
}
