#include "DztModuleSeam.h"

namespace {
TNullDztModuleServices NullServices;
IDztModuleServices* CurrentServices = nullptr;
}  // namespace

IDztModuleServices& DztModuleServices() { return CurrentServices ? *CurrentServices : NullServices; }
void SetDztModuleServices(IDztModuleServices* Services) { CurrentServices = Services; }
