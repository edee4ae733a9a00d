#pragma once
// What a valve item asks of the valve catalogue module: its information window and the drawing blocks of
// its symbols. The module sets its own services when it exists; until then the null services answer
// "nothing there" (no window, no block).
#include "platform/core/Types.h"

class TObject;
class TComponent;
class TCatDztOrFittItem0;
class TCustomCat;

class IDztModuleServices {
public:
    virtual ~IDztModuleServices() = default;
    // Shows Item's information window owned by Owner; nothing when the module has no form for the item.
    virtual void ShowItemInfo(TComponent* Owner, TCatDztOrFittItem0* Item) = 0;
    // The picture block named Symbol; nil when there is none.
    virtual TObject* PictureBlock(const String& Symbol) = 0;
    // The module's block named Symbol for the parameters A and B; nil when there is none.
    virtual TObject* BlockBySymbol(const String& Symbol, Integer A, Integer B) = 0;
    // The module's default diagram and plan blocks of a valve type; nil when there is none.
    virtual TObject* DefaultDiagramBlock(Integer Typ, Integer A, Integer B) = 0;
    virtual TObject* DefaultPlanBlock(Integer Typ, Integer A, Integer B) = 0;
};

class TNullDztModuleServices : public IDztModuleServices {
public:
    void ShowItemInfo(TComponent*, TCatDztOrFittItem0*) override {}
    TObject* PictureBlock(const String&) override { return nullptr; }
    TObject* BlockBySymbol(const String&, Integer, Integer) override { return nullptr; }
    TObject* DefaultDiagramBlock(Integer, Integer, Integer) override { return nullptr; }
    TObject* DefaultPlanBlock(Integer, Integer, Integer) override { return nullptr; }
};

// The services in force (never nil: the null ones when none is set). Not owned; nil restores the null ones.
IDztModuleServices& DztModuleServices();
void SetDztModuleServices(IDztModuleServices* Services);

// What the pipe module asks of the valve module to edit a pipe's armature catalogue: services that also
// derive from IDztSubCatalogueServices set the catalogue up as the valve catalogue is set up (open and
// store titles, file filter and its index, item types, the new-item, insert, load, store, item-form and
// item-change handlers), bind their lookups and point their series-member field at it. Services without
// it (the null ones) leave the catalogue as it is.
class IDztSubCatalogueServices {
public:
    virtual ~IDztSubCatalogueServices() = default;
    virtual void PrepareSubCatalogue(TCustomCat* Cat) = 0;
};

// The valve module's part for Cat through the services in force; False when they do not offer it.
bool PrepareDztSubCatalogue(TCustomCat* Cat);
