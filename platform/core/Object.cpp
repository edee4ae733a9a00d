#include "Object.h"

#include <QHash>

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
QHash<QString, TClass>& Registry() {
    static QHash<QString, TClass> R;
    return R;
}
}  // namespace

void RegisterClass(TClass C) { Registry().insert(C->ClassName().toUpper(), C); }

void RegisterClasses(std::initializer_list<TClass> Classes) {
    for (TClass C : Classes) RegisterClass(C);
}

void UnRegisterClass(TClass C) {
    auto& R = Registry();
    auto It = R.find(C->ClassName().toUpper());
    if (It != R.end() && It.value() == C) R.erase(It);
}

TClass GetClass(const String& Name) { return Registry().value(Name.toUpper(), nullptr); }

TClass FindClass(const String& Name) {
    if (TClass C = GetClass(Name)) return C;
    throw EClassNotFound(QStringLiteral("Class %1 not found").arg(Name));
}
