#include "platform/printing/PrintSupport.h"

#include "platform/system/LoadableModule.h"

#include <QtGlobal>

namespace PrintSupport {

// Never unloaded: printers and dialogs made by it may live until the end.
const TModule* Module() {
    static const TModule* const Loaded = []() -> const TModule* {
        auto F = reinterpret_cast<TModuleFunction>(
            LoadModuleFunction(ARD_PRINT_MODULE_NAME, ARD_PRINT_MODULE, ModuleFunctionName, "Printing"));
        const TModule* M = F ? F() : nullptr;
        if (!M) qWarning("Printing: nothing can be printed");
        return M;
    }();
    return Loaded;
}

}  // namespace PrintSupport
