#include "server/CatalogModules.h"

#include <array>

namespace {
constexpr int RoleCount = 5;

std::array<TCatalogModule*, RoleCount>& Modules() {
    static std::array<TCatalogModule*, RoleCount> M{};
    return M;
}

class TUnavailableModule : public TCatalogModule {
public:
    explicit TUnavailableModule(TCatalogRole Role) : FRole(Role) {}
    String Select(const String&, const TTypeFilter*) override { Fail(); }
    void View(const String&, const TTypeFilter*) override { Fail(); }
    bool Info(TComponent*, const String&) override { Fail(); }
    void LoadIndex() override { Fail(); }
    void LoadDocIndex() override { Fail(); }

private:
    // Being noreturn, it lets the overrides that have a result end without a return statement.
    [[noreturn]] void Fail() const {
        throw ECatalogNotAvailable(QStringLiteral("The %1 catalogue is not available in this server").arg(QLatin1String(CatalogRoleName(FRole))));
    }
    TCatalogRole FRole;
};
}  // namespace

void RegisterCatalogModule(TCatalogRole Role, TCatalogModule* Module) { Modules()[size_t(Role)] = Module; }

void UnregisterCatalogModule(TCatalogModule* Module) {
    for (TCatalogModule*& M : Modules())
        if (M == Module) M = nullptr;
}

TCatalogModule& CatalogModule(TCatalogRole Role) {
    static std::array<TUnavailableModule, RoleCount> StandIns{
        TUnavailableModule(TCatalogRole::Producers), TUnavailableModule(TCatalogRole::Radiators),
        TUnavailableModule(TCatalogRole::Valves), TUnavailableModule(TCatalogRole::Pipes),
        TUnavailableModule(TCatalogRole::Documentation)};
    TCatalogModule* M = Modules()[size_t(Role)];
    return M ? *M : StandIns[size_t(Role)];
}

bool CatalogModuleAvailable(TCatalogRole Role) { return Modules()[size_t(Role)] != nullptr; }

const char* CatalogRoleName(TCatalogRole Role) {
    switch (Role) {
        case TCatalogRole::Producers: return "producers";
        case TCatalogRole::Radiators: return "radiators";
        case TCatalogRole::Valves: return "valves";
        case TCatalogRole::Pipes: return "pipes";
        case TCatalogRole::Documentation: return "documentation";
    }
    return "?";
}
