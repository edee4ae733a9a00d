#pragma once
// Root of the class model: TObject and its metaclass (class reference, virtual constructor, class name).
//
// Every class that takes part in the class model declares its metaclass with DECLARE_CLASS in its body
// and defines it with IMPLEMENT_CLASS (or the property-table form, see Reflection.h) in its .cpp.
#include "Exceptions.h"
#include "Once.h"
#include "Types.h"
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <type_traits>
#include <utility>

class TObject;
class TMetaClass;
class TComponent;
class TCollection;
class TCollectionItem;
using TClass = const TMetaClass*;

class TMetaClass {
public:
    using TFactory = TObject* (*)();
    using TComponentFactory = TComponent* (*)(TComponent* Owner);
    using TCollectionItemFactory = TCollectionItem* (*)(TCollection* Collection);

    TMetaClass(const char* Name, TClass Parent) : FName(Name), FParent(Parent) {}
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    String ClassName() const { return QString::fromLatin1(FName); }
    const char* ClassNameRaw() const { return FName; }
    TClass ClassParent() const { return FParent; }
    bool InheritsFrom(TClass Other) const {
        for (TClass C = this; C; C = C->FParent)
            if (C == Other) return true;
        return false;
    }

    // Virtual constructors: empty for abstract classes.
    TFactory Factory = nullptr;
    TComponentFactory ComponentFactory = nullptr;
    TCollectionItemFactory CollectionItemFactory = nullptr;

    // Creates an instance through the virtual constructor; raises EAbstractError when the class has none.
    TObject* NewInstance() const;
    TComponent* NewComponent(TComponent* Owner) const;

    // Filled by the reflection layer (Reflection.h) through BuildInfo when it first looks at the class;
    // opaque here.
    struct TClassInfo* Info = nullptr;
    void (*BuildInfo)(TMetaClass& Meta) = nullptr;
    mutable TOnce InfoBuilt;

    // The factories create with `new` and then run AfterConstruction (see Create<T>).
    template <class T>
    static void SetFactories(TMetaClass& M);

private:
    const char* FName;
    TClass FParent;
};

class TLinkHolder;

class TObject {
public:
    TObject() = default;
    // Tells the holders of links to this object (TLinkHolder) that it goes.
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    String ClassName() const { return ClassType()->ClassName(); }
    TClass ClassParent() const { return ClassType()->ClassParent(); }
    bool InheritsFrom(TClass C) const { return ClassType()->InheritsFrom(C); }

    // Run by Create<T> and the metaclass factories once the constructors of every class have finished
    // (forms and data modules load their form resources here, when the whole object exists), and by
    // FreeObject before the destructors start, while the whole object still exists.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

    template <class T> bool Is() const { return dynamic_cast<const T*>(this) != nullptr; }
    template <class T> T* As() {
        if (auto* P = dynamic_cast<T*>(this)) return P;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    template <class T> const T* As() const {
        if (auto* P = dynamic_cast<const T*>(this)) return P;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }

private:
    friend void MoveLink(TLinkHolder*, const TObject*, const TObject*);
    // Some holder links this object (MoveLink): only then does its destruction look for the holders,
    // so that freeing a million drawing objects costs nothing while a record links something else.
    mutable std::atomic<bool> FLinked{false};
};

// Something that keeps a pointer to an object it neither owns nor outlives (a record's linked object,
// whose owner may free it at any time): it registers the pointer with MoveLink, and when the object is
// freed it is told, before the memory goes, so that it lets go instead of reading a freed object later.
class TLinkHolder {
public:
    // Object, linked by this holder, is being freed (its destructors are running): forget the pointer and
    // read nothing through it. The link is already unregistered.
    virtual void LinkedObjectFreed(TObject* Object) = 0;

protected:
    ~TLinkHolder() = default;
};
// Holder's link goes from Old to New (either may be nil): from now on the freeing of New is told to
// Holder, that of Old no more. A holder unregisters its link (New nil) before it goes itself.
void MoveLink(TLinkHolder* Holder, const TObject* Old, const TObject* New);

// Frees an object the way the class library's Free does: BeforeDestruction, then delete. Null is allowed.
// Components should be freed this way (or by their owner), so that their notifications go out while
// the whole object still exists; a plain delete works, but then the notifications see a TComponent.
inline void FreeObject(TObject* Obj) {
    if (!Obj) return;
    Obj->BeforeDestruction();
    delete Obj;
}
template <class T>
void FreeAndNil(T*& Obj) {
    T* P = Obj;
    Obj = nullptr;
    FreeObject(P);
}
// Deleter for std::unique_ptr that frees with FreeObject.
struct TFreeObject {
    void operator()(TObject* Obj) const { FreeObject(Obj); }
};

// Creates an object and runs its AfterConstruction: the way to create forms and data modules in code
// (`auto* DM = Create<TDM_CatRad>(Application)`); an exception from AfterConstruction frees the object.
template <class T, class... A>
T* Create(A&&... Args) {
    T* Obj = new T(std::forward<A>(Args)...);
    try {
        Obj->AfterConstruction();
    } catch (...) {
        FreeObject(Obj);
        throw;
    }
    return Obj;
}

namespace ObjectDetail {
// An argument that converts to P and to nothing else. A pointer also converts to bool, to void* and to
// pointers to its bases, so a constructor taking those would otherwise pass for one that takes a P.
template <class P>
struct TExactly {
    template <class U, class = std::enable_if_t<std::is_same_v<U, P>>>
    operator U() const;
};
// T has a constructor whose parameter is a P (an Owner, a collection).
template <class T, class P>
inline constexpr bool ConstructibleFromExactly = std::is_constructible_v<T, TExactly<P>>;
}  // namespace ObjectDetail

template <class T>
void TMetaClass::SetFactories(TMetaClass& M) {
    if constexpr (!std::is_abstract_v<T>) {
        if constexpr (ObjectDetail::ConstructibleFromExactly<T, TComponent*>)
            M.ComponentFactory = [](TComponent* Owner) -> TComponent* { return Create<T>(Owner); };
        if constexpr (ObjectDetail::ConstructibleFromExactly<T, TCollection*>)
            M.CollectionItemFactory = [](TCollection* Collection) -> TCollectionItem* { return Create<T>(Collection); };
        if constexpr (std::is_default_constructible_v<T>)
            M.Factory = []() -> TObject* { return Create<T>(); };
    }
}

// `as` on a pointer that may be null: null stays null, a wrong class raises EInvalidCast.
template <class T, class U> T* As(U* Obj) {
    if (!Obj) return nullptr;
    return Obj->template As<T>();
}
template <class T, class U> bool Is(const U* Obj) { return Obj && Obj->template Is<T>(); }

#define DECLARE_CLASS(Class, Parent)                                            \
public:                                                                         \
    using inherited = Parent;                                                   \
    static TClass StaticClass();                                                \
    TClass ClassType() const override { return Class::StaticClass(); }

// Defines the metaclass of a class without published members.
#define IMPLEMENT_CLASS(Class, Parent)                                          \
    TClass Class::StaticClass() {                                               \
        static TMetaClass* M = [] {                                             \
            auto* Meta = new TMetaClass(#Class, Parent::StaticClass());         \
            TMetaClass::SetFactories<Class>(*Meta);                             \
            return Meta;                                                        \
        }();                                                                    \
        return M;                                                               \
    }

// Class registry by name, used by form resources and anything created from a class name.
void RegisterClass(TClass C);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass C);
TClass GetClass(const String& Name);   // nullptr when not registered
TClass FindClass(const String& Name);  // raises EClassNotFound when not registered
