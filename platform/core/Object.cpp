#include "Object.h"

#include "NameHash.h"

#include <QHash>

#include <unordered_map>

TClass TObject::StaticClass() {
    static TMetaClass* M = new TMetaClass("TObject", nullptr);
    return M;
}

TObject* TMetaClass::NewInstance() const {
    if (!Factory) throw EAbstractError(QStringLiteral("Cannot create an instance of abstract class %1").arg(ClassName()));
    return Factory();
}

TComponent* TMetaClass::NewComponent(TComponent* Owner) const {
    if (!ComponentFactory)
        throw EAbstractError(QStringLiteral("Cannot create an instance of abstract class %1").arg(ClassName()));
    return ComponentFactory(Owner);
}

void Abort() { throw EAbort(QStringLiteral("Operation aborted")); }

namespace {
// By name ignoring case; looked up for every object a form resource creates.
using TRegistry = std::unordered_map<QString, TClass, TNameHash, TNameEqual>;
TRegistry& Registry() {
    static TRegistry R;
    return R;
}
}  // namespace

void RegisterClass(TClass C) {
    Registry().insert_or_assign(C->ClassName(), C);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
    for (TClass C : Classes) RegisterClass(C);
}

void UnRegisterClass(TClass C) {
    auto& R = Registry();
    auto It = R.find(QStringView(C->ClassName()));
    if (It != R.end() && It->second == C) R.erase(It);
}

TClass GetClass(const String& Name) {
    const auto& R = Registry();
    const auto It = R.find(QStringView(Name));
    return It == R.end() ? nullptr : It->second;
}

TClass FindClass(const String& Name) {
    if (TClass C = GetClass(Name)) return C;
    throw EClassNotFound(QStringLiteral("Class %1 not found").arg(Name));
}
