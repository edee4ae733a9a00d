#include "Modules.h"

#include <string>
#include <vector>

namespace {
struct TModuleEntry {
    std::string Name;
    TModuleProc Fini;
    bool Ready;
};
std::vector<TModuleEntry>& Modules() {
    static std::vector<TModuleEntry> List;
    return List;
}
}  // namespace

bool ModuleStarted(const char* Name) {
    for (const auto& M : Modules())
        if (M.Name == Name) return true;
    return false;
}

bool StartModule(const char* Name, TModuleProc Init, TModuleProc Fini) {
    if (ModuleStarted(Name)) return false;
    // Recorded before Init so that a module that starts its dependencies from Init is not re-entered;
    // its Fini is placed after theirs so that it runs before them.
    Modules().push_back({Name, nullptr, false});
    if (Init) Init();
    for (auto It = Modules().begin(); It != Modules().end(); ++It)
        if (It->Name == Name) {
            TModuleEntry E = *It;
            Modules().erase(It);
            E.Fini = Fini;
            E.Ready = true;
            Modules().push_back(E);
            break;
        }
    return true;
}

void FinalizeModules() {
    auto& List = Modules();
    while (!List.empty()) {
        TModuleEntry E = List.back();
        List.pop_back();
        if (E.Fini) E.Fini();
    }
}
