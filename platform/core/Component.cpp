#include "Component.h"

#include "FormResources.h"
#include "FormTextParser.h"
#include "Reflection.h"
#include "Sanitizers.h"

#include <algorithm>

BEGIN_CLASS(TComponent, TPersistent)
    PROPERTY("Name", &TComponent::GetName, &TComponent::SetName) STORED(false)
    PROPERTY("Tag", &TComponent::Tag, &TComponent::SetTag) DEFAULT(0)
END_CLASS

bool IsValidIdent(const String& Ident) {
    if (Ident.isEmpty()) return false;
    const char16_t* P = reinterpret_cast<const char16_t*>(Ident.constData());
    const char16_t* const End = P + Ident.size();
    // The characters of form text's identifiers.
    if (!TFormTextParser::IsIdentStart(*P)) return false;
    for (const char16_t* Q = P + 1; Q < End; ++Q)
        if (!TFormTextParser::IsIdentChar(*Q)) return false;
    return true;
}

namespace {
thread_local bool CreatingForLoad = false;

// The name a SetName is giving, hashed once for its look-up and its entry in the owner's index (valid
// while that SetName runs: the name's buffer is alive and unchanged, shared with the new FName).
struct THashedName {
    const QChar* Data = nullptr;
    qsizetype Size = -1;
    std::size_t Hash = 0;
};
thread_local THashedName Hashed;

std::size_t HashOfName(QStringView Name) {
    if (Name.data() == Hashed.Data && Name.size() == Hashed.Size) return Hashed.Hash;
    return NameHash::Hash(Name);
}
}  // namespace

struct TComponent::TNameIndex {
    struct TSlot {
        std::size_t Hash = 0;
        TComponent* Component = nullptr;  // nullptr: empty
    };
    std::vector<TSlot> Slots = std::vector<TSlot>(64);  // a power of two, at most 3/4 full
    unsigned Shift = 64 - 6;
    std::size_t Count = 0;

    std::size_t Mask() const { return Slots.size() - 1; }
    // Where a hash's run starts: its bits mixed, so that names differing in their last characters
    // spread over the whole table.
    std::size_t Home(std::size_t Hash) const { return std::size_t((uint64_t(Hash) * 0x9E3779B97F4A7C15ull) >> Shift); }

    // Adds C under its name, or puts it in place of the component that has that name.
    void Add(TComponent* C, std::size_t Hash) {
        if ((Count + 1) * 4 > Slots.size() * 3) Grow();
        for (std::size_t I = Home(Hash);; I = (I + 1) & Mask()) {
            TSlot& S = Slots[I];
            if (!S.Component) {
                S = {Hash, C};
                ++Count;
                return;
            }
            if (S.Hash == Hash && NameHash::Equal(S.Component->FName, C->FName)) {
                S.Component = C;
                return;
            }
        }
    }

    void Remove(TComponent* C, std::size_t Hash) {
        std::size_t I = Home(Hash);
        while (Slots[I].Component != C) {
            if (!Slots[I].Component) return;
            I = (I + 1) & Mask();
        }
        // Later entries of the run move back into the gap when their home is not after it.
        for (std::size_t J = (I + 1) & Mask(); Slots[J].Component; J = (J + 1) & Mask()) {
            const std::size_t H = Home(Slots[J].Hash);
            const bool Stays = I <= J ? (I < H && H <= J) : (I < H || H <= J);
            if (Stays) continue;
            Slots[I] = Slots[J];
            I = J;
        }
        Slots[I] = TSlot();
        --Count;
    }

    void Grow() {
        std::vector<TSlot> Old(Slots.size() * 2);
        Old.swap(Slots);
        --Shift;
        for (const TSlot& S : Old) {
            if (!S.Component) continue;
            std::size_t I = Home(S.Hash);
            while (Slots[I].Component) I = (I + 1) & Mask();
            Slots[I] = S;
        }
    }
};

TComponent* TComponent::FindByName(QStringView Name, std::size_t Hash) const {
    const std::size_t Mask = FNames->Mask();
    for (std::size_t I = FNames->Home(Hash);; I = (I + 1) & Mask) {
        const TNameIndex::TSlot& S = FNames->Slots[I];
        if (!S.Component) return nullptr;
        if (S.Hash == Hash && NameHash::Equal(S.Component->FName, Name)) return S.Component;
    }
}

namespace {
// With the address sanitizer every block comes and goes, so that it sees each use after a free.
constexpr bool PoolComponents = !ARD_ADDRESS_SANITIZER;

// Size classes of 64 bytes up to 4 KB; a class keeps at most PoolDepth blocks (a large form's worth).
constexpr std::size_t PoolGrain = 64, PoolClasses = 4096 / PoolGrain + 1, PoolDepth = 1024;

struct TPoolBlock {
    TPoolBlock* Next;
};
// Plain data, so that each use costs no initialisation check; the reaper frees the blocks when the
// thread ends, and blocks freed after that go back to the general allocator.
struct TComponentPool {
    TPoolBlock* Head[PoolClasses];
    uint16_t Count[PoolClasses];
    bool Armed;
    bool Gone;
};
thread_local TComponentPool Pool{};

struct TPoolReaper {
    ~TPoolReaper() {
        for (std::size_t C = 0; C < PoolClasses; ++C)
            while (TPoolBlock* B = Pool.Head[C]) {
                Pool.Head[C] = B->Next;
                ::operator delete(B);
            }
        Pool.Gone = true;
    }
    void Arm() {}
};
thread_local TPoolReaper Reaper;

std::size_t PoolClass(std::size_t Size) { return (Size + PoolGrain - 1) / PoolGrain; }
}  // namespace

void* TComponent::operator new(std::size_t Size) {
    const std::size_t C = PoolClass(Size);
    if (!PoolComponents || C >= PoolClasses) return ::operator new(Size);
    if (TPoolBlock* B = Pool.Head[C]) {
        Pool.Head[C] = B->Next;
        --Pool.Count[C];
        return B;
    }
    return ::operator new(C * PoolGrain);
}

void TComponent::operator delete(void* P, std::size_t Size) noexcept {
    if (!P) return;
    const std::size_t C = PoolClass(Size);
    if (!PoolComponents || C >= PoolClasses || Pool.Gone || Pool.Count[C] >= PoolDepth) {
        ::operator delete(P);
        return;
    }
    if (!Pool.Armed) {
        Pool.Armed = true;
        Reaper.Arm();  // its destructor runs when the thread ends
    }
    auto* B = static_cast<TPoolBlock*>(P);
    B->Next = Pool.Head[C];
    Pool.Head[C] = B;
    ++Pool.Count[C];
}

void ComponentDetail::SetCreatingForLoad(bool Value) { CreatingForLoad = Value; }

TComponent::TComponent(TComponent* AOwner) {
    if (CreatingForLoad) {
        CreatingForLoad = false;
        FComponentState.Include(csLoading);
    }
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    if (!FNotified) {
        // Freed with a plain delete: the notifications still go out, but this object is only a
        // TComponent by now.
        Destroying();
        SendFreeNotifications();
        NotifyOwner(opRemove);
    }
    DestroyComponents();
    if (FOwner) {
        if (!FOwner->IsDestroying()) SetReference(false);
        FOwner->Remove(this);
    }
    ForgetFixups(this);
}

void TComponent::BeforeDestruction() {
    if (FNotified) return;
    Destroying();
    SendFreeNotifications();
    NotifyOwner(opRemove);
}

void TComponent::SendFreeNotifications() {
    FNotified = true;
    while (!FFreeNotifies.empty()) {
        TComponent* C = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The default Notification removes this component from C's list; make sure of it even when an
        // override does not call the inherited one.
        C->Notification(this, opRemove);
        C->RemoveFreeNotification(this);
    }
}

void TComponent::NotifyOwner(TOperation Operation) {
    FNotified = true;
    if (!FOwner) return;
    // An owner that is being destroyed may have lost its derived parts already: only the inherited
    // Notification, which passes the news on to the other owned components, is safe to call.
    if (FOwner->IsDestroying())
        FOwner->TComponent::Notification(this, Operation);
    else
        FOwner->Notification(this, Operation);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    const auto& L = FOwner->FComponents;
    const auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TComponent::SetComponentIndex(int Value) {
    if (!FOwner) return;
    auto& L = FOwner->FComponents;
    const int Cur = ComponentIndex();
    if (Cur < 0) return;
    Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
    if (Value == Cur) return;
    L.erase(L.begin() + Cur);
    L.insert(L.begin() + Value, this);
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.isEmpty() && !IsValidIdent(NewName))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(NewName));
    struct TScope {
        THashedName Saved = Hashed;
        ~TScope() { Hashed = Saved; }
    } Scope;
    // Hashed once for the owner's index and the owner's published field.
    if (FOwner && !NewName.isEmpty()) Hashed = {NewName.constData(), NewName.size(), NameHash::Hash(NewName)};
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    SetReference(false);
    if (FOwner) FOwner->IndexName(this, false);
    ChangeName(NewName);
    if (FOwner) FOwner->IndexName(this, true);
    SetReference(true);
}

namespace {
constexpr std::size_t NameIndexFrom = 16;
}

void TComponent::IndexName(TComponent* AComponent, bool Add) {
    if (!FNames) {
        if (!Add || FComponents.size() < NameIndexFrom) return;
        FNames = std::make_unique<TNameIndex>();
        for (TComponent* C : FComponents)
            if (!C->FName.isEmpty()) FNames->Add(C, NameHash::Hash(C->FName));
        return;
    }
    if (AComponent->FName.isEmpty()) return;
    if (Add)
        FNames->Add(AComponent, HashOfName(AComponent->FName));
    else
        FNames->Remove(AComponent, HashOfName(AComponent->FName));
}

void TComponent::ChangeName(const String& NewName) { FName = NewName; }

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent && !NewName.isEmpty() && !NameHash::Equal(CurName, NewName)) {
        TComponent* Other = FindComponent(NewName);
        if (Other && Other != AComponent)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(NewName));
    }
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateInsert(TComponent*) {}

TComponent* TComponent::FindComponent(const String& AName) const { return FindComponent(QStringView(AName)); }

TComponent* TComponent::FindComponent(QStringView AName) const {
    if (AName.isEmpty()) return nullptr;
    if (FNames) return FindByName(AName, HashOfName(AName));
    for (TComponent* C : FComponents)
        if (NameHash::Equal(C->FName, AName)) return C;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    AComponent->ValidateContainer(this);
    // A name is unique within its owner also for a component that joins with its name already set.
    ValidateRename(AComponent, String(), AComponent->FName);
    Insert(AComponent);
    AComponent->SetReference(true);
    if (IsDesigning()) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    ValidateRename(AComponent, AComponent->FName, String());
    Notification(AComponent, opRemove);
    AComponent->SetReference(false);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    IndexName(AComponent, true);
}

void TComponent::Remove(TComponent* AComponent) {
    // From the end: owned components go last created first.
    const auto It = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    if (It != FComponents.rend()) {
        FComponents.erase(std::next(It).base());
        if (FNames) IndexName(AComponent, false);
    }
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        // Freed while still in the list, so that the others hear of it through this owner; its
        // destructor takes it out.
        FreeObject(C);
    }
}

void TComponent::Destroying() {
    if (IsDestroying()) return;
    FComponentState.Include(csDestroying);
    for (TComponent* C : FComponents) C->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FreeNotification(this);
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    const auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (It == FFreeNotifies.end()) return;
    FFreeNotifies.erase(It);
    AComponent->RemoveFreeNotification(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opInsert) return;  // the owner alone hears of an arrival
    if (AComponent) RemoveFreeNotification(AComponent);
    // By index: a notified component may free others.
    for (std::size_t I = 0; I < FComponents.size(); ++I) FComponents[I]->Notification(AComponent, Operation);
}

bool TComponent::HasParent() const { return false; }
TComponent* TComponent::GetParentComponent() const { return nullptr; }
void TComponent::SetParentComponent(TComponent*) {}
void TComponent::GetChildren(TGetChildProc, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* C : FComponents) C->SetDesigning(Value);
}

String TComponent::GetNamePath() { return FName; }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void TComponent::Updating() { FComponentState.Include(csUpdating); }

void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

void TComponent::SetReference(bool Enable) {
    if (!FOwner || FName.isEmpty()) return;
    const TFieldInfo* F = FindPublishedField(FOwner->ClassType(), FName, HashOfName(FName));
    if (!F) return;
    if (Enable)
        F->Set(FOwner, this);
    else if (F->Get(FOwner) == this)
        F->Set(FOwner, nullptr);
}
