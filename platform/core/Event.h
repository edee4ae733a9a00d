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
    TObject* Instance() const { return FInstance; }
    const TMethodCode& Code() const { return FCode; }
    bool Assigned() const { return !FCode.IsNull(); }
    explicit operator bool() const { return Assigned(); }
    // The published name of the bound method, empty when the method is not published.
    String MethodName() const {
        if (!FInstance || !FCode.IsMember()) return String();
        const TMethodEntry* E = FindPublishedMethodByCode(FInstance->ClassType(), FCode);
        return E ? E->Name : String();
    }
    bool SameMethod(const TEventBase& Other) const { return FData == Other.FData && FCode == Other.FCode; }

protected:
    const void* FData = nullptr;
    TObject* FInstance = nullptr;
    TMethodCode FCode;
};

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> : public TEventBase {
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
        FCall = std::forward<F>(Fn);
        FCode = TMethodCode::Unique();
    }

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
        FCall = [Obj, Method](A... Args) -> R { return (Obj->*Method)(std::forward<A>(Args)...); };
        FCode = TMethodCode::FromMember(Method);
        if constexpr (std::is_base_of_v<TObject, C>) {
            FInstance = static_cast<TObject*>(Obj);
            FData = FInstance;
        } else {
            FInstance = nullptr;
            FData = Obj;
        }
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
        FCall = [Obj, E](A... Args) -> R {
            std::array<void*, sizeof...(A) + 1> Ptrs{
                const_cast<void*>(static_cast<const void*>(std::addressof(Args)))..., nullptr};
            if constexpr (std::is_void_v<R>) {
                E->Invoke(*E, Obj, Ptrs.data(), nullptr);
            } else {
                R Result{};
                E->Invoke(*E, Obj, Ptrs.data(), &Result);
                return Result;
            }
        };
        FInstance = Obj;
        FData = Obj;
        FCode = E->Code;
    }

    void Clear() {
        FCall = nullptr;
        FInstance = nullptr;
        FData = nullptr;
        FCode = TMethodCode();
    }

    R operator()(A... Args) const {
        if (!FCall) return R();
        return FCall(std::forward<A>(Args)...);
    }

    friend bool operator==(const TEvent& X, const TEvent& Y) { return X.SameMethod(Y); }

private:
    std::function<R(A...)> FCall;
};

template <class T>
struct IsTEvent : std::false_type {};
template <class Sig>
struct IsTEvent<TEvent<Sig>> : std::true_type {};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
