#pragma once
// The pipe catalogues without their forms: what the host commands and the underfloor calculation ask of
// the pipe module (the active catalogue, the global index, the finders, the checks of a circuit's pipe and
// diameter, and the list of diameters a pull-down offers). The module's forms build on this.
#include "platform/core/Types.h"

#include <memory>
#include <vector>

class TCat;
class TIndCat;
class TCustomCat;
class TCatItem;
class TCatPipeItem;
class TLookUp;

class TPipeCatalogs {
public:
    TPipeCatalogs();
    ~TPipeCatalogs();
    TPipeCatalogs(const TPipeCatalogs&) = delete;
    TPipeCatalogs& operator=(const TPipeCatalogs&) = delete;

    TCat* Cat;          // the full catalogue (loaded for editing)
    TIndCat* IndCat;    // the index
    TCat* TempCat;      // full items read from the index
    TLookUp* LUp_Dn;    // the diameters PullDownDn offers
    // The folder the files are read from; the server's catalogue folder when empty.
    String Folder;

    // Cat when loaded; else IndCat, first read from "Rury.pipe" when it holds nothing.
    TCustomCat* ActiveCat();
    // "Rury.rur" into IndCat as a 16-bit index (Cat unloaded, the cache emptied).
    void LoadGlobalIndex();
    // TempCat, then IndCat with the full item read into TempCat; Cat when loaded. On success Symbol is
    // the item's symbol (display symbol).
    bool FindBySymbol(String& Symbol, TCatItem*& Item);
    bool FindByDisplaySymbol(String& Symbol, TCatItem*& Item);

    // A blank symbol fails with 20194, one that no pipe has as display symbol with 20195 (the symbol), in
    // the validation result; Show shows it at once.
    bool CheckPipeSymbol(const String& Symbol, TCatPipeItem*& Item, bool Show);
    // CheckPipeSymbol, then the pipe must have a row with Dnom; else 20190 with Dnom.
    bool CheckPipeDn(const String& Symbol, Integer Dnom, bool Show);
    // The diameters of the pipe into LUp_Dn: "Dobór dn" first with WithChoice, then per row the Dnom
    // ("Dnom×g" for plastic and copper, g to one decimal), id text the Dnom. A blank or unknown symbol
    // shows 20194 or 20195 and leaves the list as it was.
    bool FillDnList(const String& Symbol, bool WithChoice);

private:
    String Dir() const;
    bool Find(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item);
};

// The process-wide pipe catalogues.
TPipeCatalogs& PipeCatalogs();
