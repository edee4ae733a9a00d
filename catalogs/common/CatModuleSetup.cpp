/*
 * Carries out the work that catalogue modules have in common, on catalogues the caller passes in.
 * A look-up goes from a loaded catalogue, or else from the cache, to an index entry whose full
 * item is read into the cache. For display, ItemFormSettled decides whether a form is still
 * needed, LinkShownItem connects the item to the record, and TellItemForm passes it on to the
 * form. Scope guards undo the temporary state of dialogs and windows, so early returns and
 * exceptions leave it restored.
 */
#include "catalogs/common/CatModuleSetup.h"

#include "catalog/CatHolds.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/CatFiles.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <memory>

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
    // Declared before the dialog call, so the current item is cleared after the answer has been
    // obtained, and also when Select throws.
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

bool IndexFileChanged(TCustomCat* IndCat) {
    bool Changed = false;
    // The chain is short (the radiators' second index); a bound keeps a cycle from looping.
    int Left = 8;
    // At most eight catalogues are looked at, starting with IndCat itself.
    for (TCustomCat* C = IndCat; C && Left-- > 0; C = C->NextCat()) {
        // One open dialog anywhere in the chain overrides a change already found earlier, since
        // reading the index again would replace entries that the dialog shows.
        if (C->InDialog()) return false;
        if (!C->IsNotLoaded() && C->Items()->FileChanged()) Changed = true;
    }
    return Changed;
}

TCatItem* LoadIntoCache(TIndCatItem* Entry, TCustomCat* TempCat, TCustomCat* IndCat) {
    TCatItem* Item = nullptr;
    try {
        Item = Entry->LoadItem();
    } catch (const std::exception&) {
        // A failed read is reported as no item, so callers handle a broken entry like a missing
        // one.
        return nullptr;
    }
    if (!Item) return nullptr;
    // FindDocItem keeps the most recently used item at the end of its cache, an order that sorting
    // would destroy.
    TempCat->SetSorted(false);
    TempCat->AddItem(Item);
    // Links are resolved once the item is in the cache, and AfterResolveLinks follows because it
    // comes after that step.
    Item->ResolveLinks(IndCat);
    Item->AfterResolveLinks();
    return Item;
}

bool ItemFormSettled(TCustomQVDBRecord* Record, TCatItem* Item, TComponent*& Form) {
    Record->SetLinkObjectSilent(nullptr);
    // An index entry has no class of its own (its record could not be read): no form to show it in.
    if (Item && !Item->Is<TIndCatItem>()) {
        // False leaves Form as it came, so the caller can still reuse it when its class fits.
        if (Form && Form->Tag() == Integer(Item->GetRegCode())) return true;
        return false;
    }
    Form = nullptr;
    return true;
}

TCatItem* LinkShownItem(TCustomQVDBRecord* Record, TObject* Sender, TCatItem* NewItem, bool GetDataFromItem,
                        const TFindFullItem& FindFull) {
    // Must come before the relinking below: the record's data belongs to the item linked so far,
    // not to NewItem.
    if (GetDataFromItem) Record->SetFieldData();
    auto* C = dynamic_cast<TCustomCat*>(Sender);
    // Leaving here keeps the record's present link; it is not cleared.
    if (!C || !(C->ViewEx || C->SelectEx || C->DisplayMode() == cdmEditItems)) return nullptr;
    TCatItem* Shown = NewItem;
    if (auto* Entry = dynamic_cast<TIndCatItem*>(NewItem)) {
        TCatItem* Full = nullptr;
        // When the full item cannot be found, Shown stays the index entry.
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
// "CHB_C1" loses its four-character prefix and becomes "PF_C1". A name without a listed prefix
// gives an empty string, which BindFormControls takes as a control to skip.
String FieldNameOf(const String& ControlName) {
    for (const char* Prefix : {"L_", "U_", "ED_", "CB_", "CHB_", "MB_"}) {
        const String P = QString::fromLatin1(Prefix);
        if (ControlName.startsWith(P)) return QStringLiteral("PF_") + ControlName.mid(P.size());
    }
    return String();
}

// A null Field, or one of an unsuitable class, is handed on as null, so the control gives up a
// field it had before. Check boxes cast Field separately because they take a boolean field.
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

// The comparison ignores case and the first match ends the search, even if that item is not an
// index entry and the answer is therefore nil.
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
    // Symbol is rewritten only on success; after a miss the caller still has the text it asked
    // for.
    auto Found = [&](TCatItem* I) {
        Item = I;
        if (I) Symbol = ByDisplaySymbol ? I->GetDisplaySymbol() : I->GetSymbol();
        return I != nullptr;
    };
    // A loaded catalogue with items has the last word: a miss there does not go on to the cache or
    // the index.
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0)
        return Found(ByDisplaySymbol ? Cat->FindByDisplaySymbol(Symbol) : Cat->FindBySymbol(Symbol));
    if (Found(ByDisplaySymbol ? TempCat->FindByDisplaySymbol(Symbol) : TempCat->FindBySymbol(Symbol))) return true;
    // Only the index search trims the symbol; the cache above is asked for it exactly as given.
    TIndCatItem* Index = FindIndexEntry(IndCat, TrimStr(Symbol), ByDisplaySymbol);
    return Index && Found(LoadIntoCache(Index, TempCat, IndCat));
}

// Held items must leave the cache before Clear, which would otherwise take them from their
// holders. Links are resolved last, when the new entries are there.
void LoadModuleDocIndex(TCustomCat* IndCatDoc, TCustomCat* TempCatDoc, const String& File) {
    IndCatDoc->Unload();
    RetireHeldCatItems(TempCatDoc);
    TempCatDoc->Clear();
    IndCatDoc->LoadFromFile(File, DocVerInfo(), true, true);
    IndCatDoc->ResolveLinks();
}

bool FindModuleDocItem(TCustomCat* IndCatDoc, TCustomCat* TempCatDoc, const String& Symbol, TCatItem*& Item) {
    Item = nullptr;
    if (IndCatDoc->IsNotLoaded()) return false;
    return FindCachedCatItem(Symbol, TempCatDoc, IndCatDoc, Item);
}

bool ShowCatItemInfoWindow(TComponent* Owner, TCustomCat* C, TCatItem* Item, const std::function<void()>& Unlink,
                           TCustomCat* IconOf) {
    // Outlives the window, which keeps its handle without owning it.
    std::unique_ptr<TIcon> Icon;
    // Locals are destroyed in reverse order: Restore first, then the window, then the icon. Unlink
    // therefore runs while the window and its form still exist.
    std::unique_ptr<TF_CatItemInfo, TFreeObject> Window(Create<TF_CatItemInfo>(Owner ? Owner : Application));
    struct TRestore {
        TCustomCat* C;
        bool ViewEx;
        const std::function<void()>& Unlink;
        ~TRestore() {
            C->ViewEx = ViewEx;
            C->ItemSelChange(nullptr, false);
            if (Unlink) Unlink();
        }
    } Restore{C, C->ViewEx, Unlink};
    // The extended view has to be on before the item is announced, because LinkShownItem links
    // nothing for a catalogue that is neither in an extended mode nor in editing.
    C->ViewEx = true;
    C->ItemSelChange(nullptr, false);
    TComponent* Made = nullptr;
    C->GetFormEx(Window.get(), cdmViewItems, Item, Made);
    auto* Form = dynamic_cast<TCustomForm*>(Made);
    // Restore is already set up, so this exit also puts ViewEx back and runs Unlink.
    if (!Form) return false;
    Form->SetBorderStyle(bsNone);
    Window->SetBorderStyle(bsSizeable);
    Window->SetItemForm(Form);
    Window->SetCat(C);
    // Announced only now that the form exists and sits in the window, so that there is a form to
    // receive the item.
    C->ItemSelChange(Item, false);
    // Taken now: the catalogue's picture is a shared bitmap that the next picture replaces.
    if (TBitmap* Glyph = IconOf ? IconOf->GetGlyph() : nullptr) {
        Icon.reset(BitmapToIcon(Glyph));
        for (WPARAM Size : {WPARAM(ICON_BIG), WPARAM(ICON_SMALL)})
            SendMessage(Window->Handle(), WM_SETICON, Size, reinterpret_cast<LPARAM>(Icon->Handle()));
    }
    Window->ShowModal();
    Window->SetCat(nullptr);
    return true;
}
