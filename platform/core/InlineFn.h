#pragma once
// A callable kept in place: a member pointer, a function pointer, a lambda capturing at most such values.
// The reflection's tables keep thousands of accessors; std::function would make type information and a
// manager for each lambda type (the loader writes a relocation and a page of constants for them at every
// start), and copy through the manager. This one keeps the callable's bytes and one function to call it.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <class Sig>
class TInlineFn;

template <class R, class... A>
class TInlineFn<R(A...)> {
public:
    TInlineFn() = default;
    TInlineFn(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TInlineFn> &&
                 std::is_invocable_r_v<R, const std::remove_cvref_t<F>&, A...>)
    TInlineFn(F&& Fn) {
        using T = std::remove_cvref_t<F>;
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "keep only member pointers, function pointers and lambdas capturing them");
        static_assert(sizeof(T) <= sizeof(FStore) && alignof(T) <= alignof(void*));
        ::new (static_cast<void*>(FStore)) T(std::forward<F>(Fn));
        FInvoke = [](const void* Store, A... Args) -> R {
            return std::invoke(*std::launder(static_cast<const T*>(Store)), std::forward<A>(Args)...);
        };
    }

    explicit operator bool() const { return FInvoke != nullptr; }
    bool operator==(std::nullptr_t) const { return FInvoke == nullptr; }

    R operator()(A... Args) const {
        if (!FInvoke) throw std::bad_function_call();
        return FInvoke(FStore, std::forward<A>(Args)...);
    }

private:
    alignas(void*) unsigned char FStore[16] = {};
    R (*FInvoke)(const void*, A...) = nullptr;
};
