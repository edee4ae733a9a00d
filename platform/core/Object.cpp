#include "Object.h"

#include "NameHash.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

TClass TObject::StaticClass() {
    static TMetaClass* M = new TMetaClass("TObject", nullptr);
    return M;
}

namespace {
// The links holders registered: few at a time (one per record), so a flat list. Never freed: objects
// with static storage are destroyed after any static of this file could be.
struct TLinks {
    std::mutex Lock;
    std::vector<std::pair<const TObject*, TLinkHolder*>> Items;
};
TLinks& Links() {
    static TLinks* L = new TLinks;
    return *L;
}
}  // namespace

void MoveLink(TLinkHolder* Holder, const TObject* Old, const TObject* New) {
    if (Old == New || !Holder) return;
    TLinks& L = Links();
    std::lock_guard<std::mutex> G(L.Lock);
    auto It = Old ? std::find(L.Items.begin(), L.Items.end(), std::pair{Old, Holder}) : L.Items.end();
    if (It != L.Items.end()) {
        if (New) {
            It->first = New;
        } else {
            *It = L.Items.back();
            L.Items.pop_back();
        }
        // Old stays marked while another holder links it too.
        Old->FLinked.store(std::any_of(L.Items.begin(), L.Items.end(), [&](const auto& I) { return I.first == Old; }),
                           std::memory_order_relaxed);
    } else if (New) {
        L.Items.emplace_back(New, Holder);
    }
    if (New) New->FLinked.store(true, std::memory_order_relaxed);
}

TObject::~TObject() {
    if (!FLinked.load(std::memory_order_relaxed)) return;
    std::vector<TLinkHolder*> Holders;
    {
        TLinks& L = Links();
        std::lock_guard<std::mutex> G(L.Lock);
        for (std::size_t I = 0; I < L.Items.size();)
            if (L.Items[I].first == this) {
                Holders.push_back(L.Items[I].second);
                L.Items[I] = L.Items.back();
                L.Items.pop_back();
            } else {
                ++I;
            }
        }
    // Told outside the lock: a holder may move its other links meanwhile.
    for (TLinkHolder* H : Holders) H->LinkedObjectFreed(this);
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
