#pragma once
// What the pipe module asks of the valve module to edit a pipe's armature catalogue: the valve module's
// services (DztModuleSeam.h) that also derive from IDztSubCatalogueServices set the catalogue up as the
// valve catalogue is set up (open and store titles, file filter and its index, item types, the new-item,
// insert, load, store, item-form and item-change handlers), bind their lookups and point their series-
// member field at it. Services without it (the null ones) leave the catalogue as it is.
class TCustomCat;

class IDztSubCatalogueServices {
public:
    virtual ~IDztSubCatalogueServices() = default;
    virtual void PrepareSubCatalogue(TCustomCat* Cat) = 0;
};

// The valve module's part for Cat through the services in force; False when they do not offer it.
bool PrepareDztSubCatalogue(TCustomCat* Cat);
