#pragma once
// Events: TEvent<R(Args...)>, the method pointer ("procedure ... of object") of the class library.
//
// An event is empty (not Assigned) or bound to
//   - a member function of an object:          FOnChange.Bind(this, &TForm1::EditChange);
//   - a published method found by its name:    FOnChange.BindByName(Form, "EditChange");
//     (what form resources do: "OnChange = EditChange");
//   - any callable (lambda, free function):    FOnChange = [&](TObject* Sender) { ... };
// Calling an empty event does nothing and returns a value-initialized result, so `if (FOnX) FOnX(...)`
// and a plain `FOnX(...)` are both safe. Reference parameters pass through unchanged (`var Text`):
//   TEvent<void(TObject* Sender, String& Text)> OnGetText;
// Two events compare equal when they call the same method of the same object (like comparing TMethod),
// however each was bound; callables compare equal only to copies of themselves.
#include "Object.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

// Identity of a member function (the Code half of a method pointer): the bytes of the member pointer.
class TMethodCode {
public:
    constexpr TMethodCode() = default;
    template <class M>
    static TMethodCode FromMember(M Member) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= Size, "member function pointer wider than expected");
        TMethodCode C;
        std::memcpy(C.FBytes.data(), &Member, sizeof(M));
        C.FKind = 1;
        return C;
    }
    template <class M>
    M ToMember() const {
        M Member;
        std::memcpy(&Member, FBytes.data(), sizeof(M));
        return Member;
    }
    // A fresh identity for a callable that is not a member function.
    static TMethodCode Unique() {
        static std::atomic<uint64_t> Counter{0};
        TMethodCode C;
        const uint64_t N = ++Counter;
        std::memcpy(C.FBytes.data(), &N, sizeof N);
        C.FKind = 2;
        return C;
    }
    bool IsNull() const { return FKind == 0; }
    bool IsMember() const { return FKind == 1; }
    friend bool operator==(const TMethodCode& A, const TMethodCode& B) {
        return A.FKind == B.FKind && A.FBytes == B.FBytes;
    }

private:
    static constexpr std::size_t Size = 16;
    std::array<unsigned char, Size> FBytes{};
    uint8_t FKind = 0;
};

// A published method, as the class's metaclass lists it (see Reflection.h, PUBLISHED_METHOD).
struct TMethodEntry {
    String Name;
    const std::type_info* Signature = nullptr;  // typeid(R(Args...))
    TMethodCode Code;
    // Calls the method on Self; Args holds the address of each argument, Result the address of the
    // result (null for void).
    void (*Invoke)(const TMethodEntry& Entry, TObject* Self, void** Args, void* Result) = nullptr;
};

// Looks a published method up by name (ignoring case) along the class chain; nullptr when none.
const TMethodEntry* FindPublishedMethod(TClass Class, const String& Name);
// The published method of Class (or its ancestors) with the given code; nullptr when none.
const TMethodEntry* FindPublishedMethodByCode(TClass Class, const TMethodCode& Code);

namespace EventDetail {
template <class C, class R, class... A, std::size_t... I>
R CallMember(R (C::*Member)(A...), C* Obj, void** Args, std::index_sequence<I...>) {
    return (Obj->*Member)(static_cast<A&&>(*static_cast<std::remove_reference_t<A>*>(Args[I]))...);
}

template <class C, class R, class... A>
void InvokeMember(const TMethodEntry& Entry, TObject* Self, void** Args, void* Result) {
    auto Member = Entry.Code.ToMember<R (C::*)(A...)>();
    C* Obj = static_cast<C*>(Self);
    if constexpr (std::is_void_v<R>)
        CallMember(Member, Obj, Args, std::index_sequence_for<A...>{});
    else
        *static_cast<R*>(Result) = CallMember(Member, Obj, Args, std::index_sequence_for<A...>{});
}
}  // namespace EventDetail

// Makes the table entry of a published method (used by the class-definition macros).
template <class C, class R, class... A>
TMethodEntry MakeMethodEntry(const String& Name, R (C::*Member)(A...)) {
    static_assert(std::is_base_of_v<TObject, C>, "published methods belong to classes derived from TObject");
    TMethodEntry E;
    E.Name = Name;
    E.Signature = &typeid(R(A...));
    E.Code = TMethodCode::FromMember(Member);
    E.Invoke = &EventDetail::InvokeMember<C, R, A...>;
    return E;
}

// The part of an event that does not depend on its signature: who it calls.
class TEventBase {
public:
    // The object whose method is bound (nullptr for callables and for objects outside the class model).
    TObject* Instance() const { return FHasInstance ? static_cast<TObject*>(const_cast<void*>(FData)) : nullptr; }
    const TMethodCode& Code() const { return FCode; }
    bool Assigned() const { return !FCode.IsNull(); }
    explicit operator bool() const { return Assigned(); }
    // The published name of the bound method, empty when the method is not published.
    String MethodName() const {
        TObject* Obj = Instance();
        if (!Obj || !FCode.IsMember()) return String();
        const TMethodEntry* E = FindPublishedMethodByCode(Obj->ClassType(), FCode);
        return E ? E->Name : String();
    }
    bool SameMethod(const TEventBase& Other) const { return FData == Other.FData && FCode == Other.FCode; }

protected:
    // What the event's own store holds (TEvent): nothing, a callable in place, a callable on the heap.
    enum TStoreKind : uint8_t { skNone, skInPlace, skBoxed };
    const void* FData = nullptr;  // the bound object (as TObject* when FHasInstance)
    TMethodCode FCode;
    bool FHasInstance = false;
    TStoreKind FStoreKind = skNone;
};

template <class Sig>
class TEvent;

// An event is as small as a bound method needs (a control carries a dozen of them): the object and the
// member pointer are kept once, in the base, and called through one function pointer; a callable of a
// pointer's size is kept in place, a larger one on the heap.
template <class R, class... A>
class TEvent<R(A...)> : public TEventBase {
    using TInvoke = R (*)(const TEvent&, A&&...);

public:
    using Signature = R(A...);
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class C, class M>
    TEvent(C* Obj, R (M::*Method)(A...)) { Bind(Obj, Method); }
    template <class F, class = std::enable_if_t<!std::is_base_of_v<TEventBase, std::decay_t<F>> &&
                                               !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                               std::is_invocable_r_v<R, F&, A...>>>
    TEvent(F&& Fn) {
        Store(std::forward<F>(Fn));
        FCode = TMethodCode::Unique();
    }
    TEvent(const TEvent& Other) : TEventBase(Other), FInvoke(Other.FInvoke) { CopyStore(Other); }
    TEvent(TEvent&& Other) noexcept : TEventBase(Other), FInvoke(Other.FInvoke) {
        std::memcpy(FStore, Other.FStore, sizeof FStore);
        Other.FStoreKind = skNone;
        Other.Clear();
    }
    TEvent& operator=(const TEvent& Other) {
        if (this != &Other) {
            TEvent Copy(Other);
            *this = std::move(Copy);
        }
        return *this;
    }
    TEvent& operator=(TEvent&& Other) noexcept {
        if (this != &Other) {
            ReleaseStore();
            static_cast<TEventBase&>(*this) = Other;
            FInvoke = Other.FInvoke;
            std::memcpy(FStore, Other.FStore, sizeof FStore);
            Other.FStoreKind = skNone;
            Other.Clear();
        }
        return *this;
    }
    ~TEvent() { ReleaseStore(); }
    TEvent& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }
    template <class C, class M>
    void Bind(C* Obj, R (M::*Method)(A...)) {
        static_assert(std::is_base_of_v<M, C>, "the method must belong to the object's class");
        if (!Obj || !Method) {
            Clear();
            return;
        }
        ReleaseStore();
        FCode = TMethodCode::FromMember(Method);
        if constexpr (std::is_base_of_v<TObject, C>) {
            FData = static_cast<TObject*>(Obj);
            FHasInstance = true;
        } else {
            FData = Obj;
            FHasInstance = false;
        }
        FInvoke = &InvokeMember<C, M>;
    }
    // Binds to the published method Name of Obj's class. Returns false (and leaves the event as it was)
    // when there is none; raises EPropertyError when the method exists with another signature.
    bool BindByName(TObject* Obj, const String& Name) {
        if (!Obj) return false;
        const TMethodEntry* E = FindPublishedMethod(Obj->ClassType(), Name);
        if (!E) return false;
        BindEntry(Obj, E);
        return true;
    }
    void BindEntry(TObject* Obj, const TMethodEntry* E) {
        if (*E->Signature != typeid(Signature))
            throw EPropertyError(QStringLiteral("Method %1 does not have the parameters of the event").arg(E->Name));
        ReleaseStore();  // the entry is a plain pointer: the store then holds nothing to copy or free
        std::memcpy(FStore, &E, sizeof E);
        FInvoke = &InvokeEntry;
        FData = Obj;
        FHasInstance = Obj != nullptr;
        FCode = E->Code;
    }
    void Clear() {
        ReleaseStore();
        FInvoke = nullptr;
        FData = nullptr;
        FHasInstance = false;
        FCode = TMethodCode();
    }
    R operator()(A... Args) const {
        if (!FInvoke) return R();
        return FInvoke(*this, std::forward<A>(Args)...);
    }
    friend bool operator==(const TEvent& X, const TEvent& Y) { return X.SameMethod(Y); }

private:
    // A callable kept on the heap, with what copying and freeing it takes.
    struct TBox {
        void (*Free)(TBox*);
        TBox* (*Clone)(const TBox*);
    };
    template <class F>
    struct TBoxOf : TBox {
        F Fn;
        explicit TBoxOf(F&& AFn) : TBox{&FreeBox, &CloneBox}, Fn(std::move(AFn)) {}
        explicit TBoxOf(const F& AFn) : TBox{&FreeBox, &CloneBox}, Fn(AFn) {}
        static void FreeBox(TBox* B) { delete static_cast<TBoxOf*>(B); }
        static TBox* CloneBox(const TBox* B) { return new TBoxOf(static_cast<const TBoxOf*>(B)->Fn); }
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class F>
    void Store(F&& Fn) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!Fn) return;  // an empty target makes an event that calls nothing, as before
        }
        if constexpr (sizeof(D) <= sizeof(FStore) && alignof(D) <= alignof(void*) && std::is_trivially_copyable_v<D> &&
                      std::is_trivially_destructible_v<D>) {
            ::new (static_cast<void*>(FStore)) D(std::forward<F>(Fn));
            FStoreKind = skInPlace;
            FInvoke = &InvokeInPlace<D>;
        } else {
            TBox* B = new TBoxOf<D>(std::forward<F>(Fn));
            std::memcpy(FStore, &B, sizeof B);
            FStoreKind = skBoxed;
            FInvoke = &InvokeBoxed<D>;
        }
    }
    TBox* Box() const {
        TBox* B;
        std::memcpy(&B, FStore, sizeof B);
        return B;
    }
    void CopyStore(const TEvent& Other) {
        if (Other.FStoreKind == skBoxed) {
            TBox* B = Other.Box()->Clone(Other.Box());
            std::memcpy(FStore, &B, sizeof B);
        } else {
            std::memcpy(FStore, Other.FStore, sizeof FStore);
        }
    }
    void ReleaseStore() {
        if (FStoreKind == skBoxed) {
            TBox* B = Box();
            B->Free(B);
        }
        FStoreKind = skNone;
    }

    template <class C, class M>
    static R InvokeMember(const TEvent& E, A&&... Args) {
        C* Obj;
        if constexpr (std::is_base_of_v<TObject, C>)
            Obj = static_cast<C*>(static_cast<TObject*>(const_cast<void*>(E.FData)));
        else
            Obj = static_cast<C*>(const_cast<void*>(E.FData));
        const auto Method = E.FCode.template ToMember<R (M::*)(A...)>();
        return (Obj->*Method)(std::forward<A>(Args)...);
    }
    static R InvokeEntry(const TEvent& E, A&&... Args) {
        const TMethodEntry* Entry;
        std::memcpy(&Entry, E.FStore, sizeof Entry);
        std::array<void*, sizeof...(A) + 1> Ptrs{const_cast<void*>(static_cast<const void*>(std::addressof(Args)))..., nullptr};
        if constexpr (std::is_void_v<R>) {
            Entry->Invoke(*Entry, E.Instance(), Ptrs.data(), nullptr);
        } else {
            R Result{};
            Entry->Invoke(*Entry, E.Instance(), Ptrs.data(), &Result);
            return Result;
        }
    }
    template <class D>
    static R InvokeInPlace(const TEvent& E, A&&... Args) {
        D& Fn = *std::launder(reinterpret_cast<D*>(E.FStore));
        return static_cast<R>(std::invoke(Fn, std::forward<A>(Args)...));
    }
    template <class D>
    static R InvokeBoxed(const TEvent& E, A&&... Args) {
        return static_cast<R>(std::invoke(static_cast<TBoxOf<D>*>(E.Box())->Fn, std::forward<A>(Args)...));
    }

    TInvoke FInvoke = nullptr;
    alignas(void*) mutable unsigned char FStore[sizeof(void*)] = {};
};
static_assert(sizeof(TEvent<void(TObject*)>) <= 48, "an event is kept to two pointers past its base");

template <class T>
struct IsTEvent : std::false_type {};
template <class Sig>
struct IsTEvent<TEvent<Sig>> : std::true_type {};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
