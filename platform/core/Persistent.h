#pragma once
// TPersistent: objects that can be assigned to one another and stored in form resources, and TFiler,
// the interface through which a class stores data that is not a published property (DefineProperties).
#include "Object.h"

#include <functional>

class TComponent;
class TFiler;
class TReader;
class TWriter;
class TStream;

class TPersistent : public TObject {
    DECLARE_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object. The default asks Source to do it (AssignTo); a class that knows
    // how to take values from Source overrides Assign and calls inherited::Assign for anything else.
    // Raises EConvertError ("Cannot assign a TFoo to a TBar") when neither side knows how.
    virtual void Assign(TPersistent* Source);

    // Dotted path that names this object in messages ("Form1.Edit1.Font").
    virtual String GetNamePath();
    // The object P belongs to (its GetOwner), for code outside the class; nullptr for nullptr.
    static TPersistent* OwnerOf(TPersistent* P) { return P ? P->GetOwner() : nullptr; }

protected:
    // Copies this object into Dest; the default raises the assignment error.
    virtual void AssignTo(TPersistent* Dest);
    // Declares the custom (non-published) data a form resource holds for this object, for example:
    //   void TFoo::DefineProperties(TFiler* Filer) {
    //       inherited::DefineProperties(Filer);
    //       Filer->DefineProperty("Heights", [this](TReader* R) { ReadHeights(R); },
    //                             [this](TWriter* W) { WriteHeights(W); }, !FHeights.empty());
    //   }
    virtual void DefineProperties(TFiler* Filer);
    // The object this one belongs to (for GetNamePath); nullptr for a free-standing object.
    virtual TPersistent* GetOwner();

    [[noreturn]] void AssignError(TPersistent* Source);

    friend class TReader;
    friend class TWriter;
};

// Passed to DefineProperties: the form reader calls ReadData of a property found in the resource, the
// writer calls WriteData when HasData is true.
class TFiler : public TObject {
    DECLARE_CLASS(TFiler, TObject)
public:
    using TReaderProc = std::function<void(TReader* Reader)>;
    using TWriterProc = std::function<void(TWriter* Writer)>;
    using TStreamProc = std::function<void(TStream* Stream)>;

    // A property stored as form-resource values (integers, strings, lists, ...).
    virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
    // A property stored as raw bytes ({hex} in the text form); the procs get a stream over the bytes.
    virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;

    // The form or data module being read or written.
    TComponent* Root() const { return FRoot; }
    // The root against which names (component references, handlers) are resolved.
    TComponent* LookupRoot() const { return FLookupRoot; }
    // When writing an inherited form: the object of the ancestor form that corresponds to the one being
    // written (compare with it to decide HasData); nullptr otherwise and when reading.
    TPersistent* Ancestor() const { return FAncestor; }

protected:
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
    TPersistent* FAncestor = nullptr;
};
