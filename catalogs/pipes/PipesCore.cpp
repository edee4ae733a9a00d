/*
 * Keeps three pipe catalogues and decides which one answers. A loaded, non-empty Cat takes
 * precedence; otherwise IndCat lists the pipes and TempCat caches the full items read through it.
 * The checks and the diameter list rest on Find, which does not load an index itself, so
 * LoadGlobalIndex or ActiveCat has to run first. Reloading an index empties the cache, so item
 * pointers obtained earlier must not be kept across it.
 */
#include "PipesCore.h"

#include "CatPipes.h"

#include "catalog/Cat.h"
#include "catalog/CatFiles.h"
#include "catalogs/common/CatModuleSetup.h"
#include "components/LookUps.h"
#include "catalog/CatItems.h"
#include "objects/tools/Checks.h"
#include "platform/core/Collation.h"
#include "platform/core/StringTable.h"
#include "server/ServerPaths.h"

#include <cmath>

TPipeCatalogs::TPipeCatalogs()
    : Cat(new TCat(nullptr)), IndCat(new TIndCat(nullptr)), TempCat(new TCat(nullptr)), LUp_Dn(new TLookUp(nullptr)) {
    // Both start as not loaded, which is what makes the first ActiveCat call read a file.
    Cat->Unload();
    IndCat->Unload();
    TempCat->SetSorted(false);
    IndCat->OnFindCatItemEx = [this](const String& Symbol, const String&, TCatItem*& Item) {
        // The search writes the catalogue's spelling back into its argument, so it works on a copy
        // of the constant symbol.
        String S = Symbol;
        FindBySymbol(S, Item);
    };
}

TPipeCatalogs::~TPipeCatalogs() {
    delete LUp_Dn;
    delete TempCat;
    delete IndCat;
    delete Cat;
}

String TPipeCatalogs::Dir() const { return Folder.isEmpty() ? CatDir : Folder; }

TCustomCat* TPipeCatalogs::ActiveCat() {
    // A loaded Cat wins before any file check, so a changed index file does not disturb it.
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    // A changed 16-bit index is read again in its own format. If that leaves it empty, control
    // falls through to the other file below.
    if (IndexFileChanged(IndCat) && IndCat->Layout16()) {
        LoadGlobalIndex();
        if (IndCat->GetCount() > 0) return IndCat;
    }
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0 || IndexFileChanged(IndCat)) {
        // Cached items belong to the old index contents, so they go before the new file is read.
        Cat->Unload();
        TempCat->Clear();
        IndCat->LoadFromFile(FindCatalogFile(Dir(), QString::fromLatin1(PipesFile)), PipesVerInfo(), true, true);
        IndCat->ResolveLinks();
    }
    return IndCat;
}

void TPipeCatalogs::LoadGlobalIndex() {
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile16(FindCatalogFile(Dir(), QString::fromLatin1(PipesIndexFile)), PipesIndexVerInfo(), true, true);
    IndCat->ResolveLinks();
}

bool TPipeCatalogs::Find(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item) {
    // A miss leaves Item null and Symbol as the caller gave it.
    Item = nullptr;
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) {
        Item = ByDisplaySymbol ? Cat->FindByDisplaySymbol(Symbol) : Cat->FindBySymbol(Symbol);
    } else {
        Item = ByDisplaySymbol ? TempCat->FindByDisplaySymbol(Symbol) : TempCat->FindBySymbol(Symbol);
        if (!Item && !IndCat->IsNotLoaded()) {
            // The index's own entries (its find event comes back here).
            const String Wanted = TrimStr(Symbol);
            // The entries are walked by hand because IndCat's own search would raise the event set
            // in the constructor and recurse into this method. The first match ends the walk, even
            // if it is not an index entry that can be loaded.
            for (Integer I = 0; I < IndCat->GetCount(); ++I) {
                TCatItem* E = IndCat->GetItem(I);
                if (!AnsiSameText(ByDisplaySymbol ? E->GetDisplaySymbol() : E->GetSymbol(), Wanted)) continue;
                if (auto* Entry = dynamic_cast<TIndCatItem*>(E)) Item = LoadIntoCache(Entry, TempCat, IndCat);
                break;
            }
        }
    }
    if (Item) Symbol = ByDisplaySymbol ? Item->GetDisplaySymbol() : Item->GetSymbol();
    return Item != nullptr;
}

bool TPipeCatalogs::FindBySymbol(String& Symbol, TCatItem*& Item) { return Find(Symbol, false, Item); }
bool TPipeCatalogs::FindByDisplaySymbol(String& Symbol, TCatItem*& Item) { return Find(Symbol, true, Item); }

namespace {
// A failed check: the message in the validation result, shown at once with Show.
void Fail(Integer MsgId, bool Show, const String* Text = nullptr, const Integer* Number = nullptr) {
    CheckResult->Clear();
    CheckResult->SetKind(MsgId);
    if (Text) CheckResult->AddStr(*Text);
    if (Number) CheckResult->AddInt(*Number);
    if (Show) CheckResult->ShowError();
}
}  // namespace

bool TPipeCatalogs::CheckPipeSymbol(const String& Symbol, TCatPipeItem*& Item, bool Show) {
    Item = nullptr;
    CheckResult->Clear();
    if (TrimStr(Symbol).isEmpty()) {
        Fail(20194, Show);
        return false;
    }
    String S = Symbol;
    TCatItem* Found = nullptr;
    // Only a pipe answers: another item of that symbol is no pipe of the circuit.
    if (!FindByDisplaySymbol(S, Found) || !(Item = dynamic_cast<TCatPipeItem*>(Found))) {
        Fail(20195, Show, &Symbol);
        return false;
    }
    return true;
}

bool TPipeCatalogs::CheckPipeDn(const String& Symbol, Integer Dnom, bool Show) {
    TCatPipeItem* Item = nullptr;
    if (!CheckPipeSymbol(Symbol, Item, Show)) return false;
    // The EmptyInt test matters because a row without a diameter could otherwise match an empty
    // request.
    if (Item->HasDnom(Dnom) && Dnom != EmptyInt) return true;
    Fail(20190, Show, nullptr, &Dnom);
    return false;
}

bool TPipeCatalogs::FillDnList(const String& Symbol, bool WithChoice) {
    TCatPipeItem* Item = nullptr;
    if (!CheckPipeSymbol(Symbol, Item, true)) return false;
    // Cleared only after the symbol has passed, so a failed call keeps the previous entries.
    LUp_Dn->Items()->Clear();
    if (WithChoice) LUp_Dn->Items()->Add()->SetCaption(LoadStr(40123));
    const Integer Typ = Item->GetTypProp();
    for (Integer I = 0; I < Item->DnCount(); ++I) {
        const TPipeDnItem* Row = Item->DnRow(I);
        String Caption = Row->Dnom == EmptyInt ? String() : String::number(Row->Dnom);
        // Adds the wall thickness, half the difference of the diameters: 20 mm outside and 16 mm
        // inside give 2. A row lacking either diameter shows the Dnom alone.
        if ((Typ == PipeTypPlastic || Typ == PipeTypCopper) && !Caption.isEmpty() && Row->Dout != EmptyFloat &&
            Row->Dins != EmptyFloat)
            Caption += QChar(0x00D7) + FloatToStrWD(0, 1, (Row->Doutmm() - Row->Dinsmm()) / 2);
        TLookUpItem* Entry = LUp_Dn->Items()->Add();
        Entry->SetCaption(Caption);
        Entry->SetIdStr(Row->Dnom == EmptyInt ? String() : String::number(Row->Dnom));
    }
    return true;
}

TPipeCatalogs& PipeCatalogs() {
    // Built on the first call and shared by all callers.
    static TPipeCatalogs Catalogs;
    return Catalogs;
}
