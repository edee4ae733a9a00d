/*
 * Holds the one pointer to the valve module's services and answers with the null ones while it is
 * unset.
 */
#include "DztModuleSeam.h"

namespace {
TNullDztModuleServices NullServices;
IDztModuleServices* CurrentServices = nullptr;
}  // namespace

IDztModuleServices& DztModuleServices() { return CurrentServices ? *CurrentServices : NullServices; }
void SetDztModuleServices(IDztModuleServices* Services) { CurrentServices = Services; }

bool PrepareDztSubCatalogue(TCustomCat* Cat) {
    // The null services lack this interface, so the cast gives nil.
    auto* Services = dynamic_cast<IDztSubCatalogueServices*>(&DztModuleServices());
    if (!Services || !Cat) return false;
    Services->PrepareSubCatalogue(Cat);
    return true;
}
