#pragma once
// Base classes of everything an object stream stores: TStreamableObject (loaders and writers of the three
// stream layouts, registration code, empty/pack/copy hooks) and TLinesItem (an object shown as lines).
//
// Loading: a framed object is read by creating its registered class with the default constructor and
// then calling the loader of the frame's layout (Load, Load16 or LoadEx) on it, so that the loader runs
// with full virtual dispatch. An override calls the inherited loader first when the parent stores fields
// of its own (the collections do; TStreamableObject and TLinesItem do not: their loaders are abstract),
// then reads its own fields. If a loader throws, the reader deletes the half-built object, so a loader
// must leave everything it already read owned by the object.
//
// A class that is framed by a code declares it with DECLARE_REG_CODE and is registered once at start-up
// with RegisterStreamClass<T>() (StreamRegistry.h). Classes without their own code report their parent's.
#include "platform/core/Object.h"

class TObjectStream;

// Gives a class its registration code: the class operation ClassRegCode() (used when registering, no
// object is created) and the virtual GetRegCode() (used when writing an object).
#define DECLARE_REG_CODE(Code)                                                  \
public:                                                                         \
    static Cardinal ClassRegCode() { return Cardinal(Code); }                   \
    Cardinal GetRegCode() const override { return Cardinal(Code); }

class TStreamableObject : public TObject {
    DECLARE_CLASS(TStreamableObject, TObject)
public:
    TStreamableObject() = default;

    // Layout A (standard), B (16-bit) and C (extended). Abstract: raise EAbstractError unless overridden.
    virtual void Load(TObjectStream& S);
    virtual void Load16(TObjectStream& S);
    virtual void LoadEx(TObjectStream& S);
    virtual void Store(TObjectStream& S);
    virtual void Store16(TObjectStream& S);
    virtual void StoreEx(TObjectStream& S);

    // Containers free their empty members; a plain object has none.
    virtual void DeleteEmpty() {}
    virtual void TrimEmpty() {}
    // True when the object holds nothing worth keeping.
    virtual bool IsEmpty() const { return false; }
    virtual void Pack() {}
    // Deep copy. Every override first creates Dest as its own class when Dest is nil, then calls the
    // inherited CopyTo, then copies its own fields; a Dest of an unsuitable class raises EInvalidCast.
    virtual void CopyTo(TStreamableObject*& Dest) const;

    // Registration code; abstract here (raise EAbstractError).
    static Cardinal ClassRegCode();
    virtual Cardinal GetRegCode() const;
};

// A new deep copy of Src (nil for nil), owned by the caller.
template <class T> T* CopyObject(const T* Src) {
    if (!Src) return nullptr;
    TStreamableObject* Dest = nullptr;
    Src->CopyTo(Dest);
    return static_cast<T*>(Dest);
}

// Creates a T and loads it with the loader of a layout (Load by default): what an owner does with an
// object it stores without a frame. The half-built object is freed when the loader raises.
template <class T>
T* LoadNew(TObjectStream& S, void (TStreamableObject::*Loader)(TObjectStream&) = &TStreamableObject::Load) {
    T* Obj = new T();
    try {
        (Obj->*Loader)(S);
    } catch (...) {
        delete Obj;
        throw;
    }
    return Obj;
}

// The first step of a CopyTo override: creates Dest as T when it is nil and gives access to it as T
// (EInvalidCast for a Dest of another class). A Dest created here is freed again, and Dest set back to
// nil, unless Commit() is reached.
template <class T> class TCopyDest {
public:
    explicit TCopyDest(TStreamableObject*& Dest) : FDest(Dest) {
        if (!Dest) Dest = FMade = new T();
        FTarget = Dest->template As<T>();
    }
    ~TCopyDest() {
        if (FMade) {
            FDest = nullptr;
            delete FMade;
        }
    }
    TCopyDest(const TCopyDest&) = delete;
    TCopyDest& operator=(const TCopyDest&) = delete;
    T* operator->() const { return FTarget; }
    T* Get() const { return FTarget; }
    void Commit() { FMade = nullptr; }

private:
    TStreamableObject*& FDest;
    T* FMade = nullptr;
    T* FTarget = nullptr;
};

class TLinesItem : public TStreamableObject {
    DECLARE_CLASS(TLinesItem, TStreamableObject)
public:
    // Running number assigned by the container.
    Integer Number = 0;

    virtual Integer LineCount() { return 1; }
    virtual void LinesChanged() {}
    // Text of the item's line Line (from 0 within the item); abstract here. Arg passes through containers.
    virtual void GetLineText(Integer Line, Integer Arg, String& Text);
    virtual Integer GetLineValue(Integer Line);
    virtual void AssignNumber(Integer& Counter);
};

// The platform's abstract-call error, raised by every operation above that a class does not override.
[[noreturn]] void AbstractError();
