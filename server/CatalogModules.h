#pragma once
// What the server shell asks of the catalogue modules, and how a module plugs in.
//
// A host command reaches a catalogue module through TCatalogModule: Select, View and Info run the
// module's modal dialogs, LoadIndex and LoadDocIndex read its catalogue index (from CatDir) and its
// documentation index (from DocDir) for LoadCatDoc. A module is usually a data module: it derives from
// TDataModule and TCatalogModule, registers its class by name (the shell creates the data modules it
// finds registered, in the start-up order) and calls RegisterCatalogModule(Role, this) in its
// constructor; its destructor unregisters it:
//
//   class TDM_CatRad : public TDataModule, public TCatalogModule {
//       ...
//       explicit TDM_CatRad(TComponent* Owner) : TDataModule(Owner) { RegisterCatalogModule(TCatalogRole::Radiators, this); }
//       ~TDM_CatRad() override { UnregisterCatalogModule(this); }
//       String Select(const String& Symbol, const TTypeFilter* Filter) override;
//       ...
//   };
//
// A role nobody has registered answers through a stand-in whose every operation raises
// ECatalogNotAvailable; the server then answers the host "NotAvailable" (see docs/host-protocol.md).
// The same exception serves the exchange services below that no module has filled yet.
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "server/TypeFilter.h"

enum class TCatalogRole { Producers, Radiators, Valves, Pipes, Documentation };

// What the host asked for is not built into this server.
class ECatalogNotAvailable : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "ECatalogNotAvailable"; }
};

class TCatalogModule {
public:
    virtual ~TCatalogModule() = default;
    // The chosen symbol, or Symbol unchanged when the user cancels. Filter is null for all types.
    virtual String Select(const String& Symbol, const TTypeFilter* Filter) = 0;
    virtual void View(const String& Symbol, const TTypeFilter* Filter) = 0;
    // False when no item has the symbol (the module has shown its message then).
    virtual bool Info(TComponent* Owner, const String& Symbol) = 0;
    // Reads the catalogue index from CatDir; a file that cannot be read is reported by the module.
    virtual void LoadIndex() = 0;
    // Reads the module's documentation index from DocDir.
    virtual void LoadDocIndex() = 0;
};

// Makes Module the one for Role (null: none). A module registered for a role replaces the previous one.
void RegisterCatalogModule(TCatalogRole Role, TCatalogModule* Module);
// Removes Module from every role it holds.
void UnregisterCatalogModule(TCatalogModule* Module);
// The module of Role, or the stand-in that raises ECatalogNotAvailable; never null.
TCatalogModule& CatalogModule(TCatalogRole Role);
bool CatalogModuleAvailable(TCatalogRole Role);
// "producers", "radiators", ... for messages.
const char* CatalogRoleName(TCatalogRole Role);
