#pragma once
// Published properties, methods and fields: the tables each class fills in its .cpp, and access by name.
//
// A class declares its metaclass in its body with DECLARE_CLASS(TFoo, TBar) and defines it in its .cpp
// with one block (see docs/core-conventions.md for the whole pattern):
//
//     BEGIN_CLASS(TFoo, TBar)
//         PROPERTY("Count", &TFoo::GetCount, &TFoo::SetCount) DEFAULT(0)
//         PROPERTY("Caption", &TFoo::FCaption, &TFoo::SetCaption)
//         PROPERTY("Align", &TFoo::FAlign, &TFoo::SetAlign) DEFAULT(alNone)
//         PROPERTY("Options", &TFoo::FOptions, &TFoo::SetOptions) DEFAULT((TFooOptions{foA, foB}))
//         PROPERTY("Color", &TFoo::FColor, &TFoo::SetColor) DEFAULT(clWindow) TYPE_NAME("TColor")
//         PROPERTY("Hint", &TFoo::FHint, &TFoo::SetHint) STORED(&TFoo::IsHintStored)
//         PROPERTY("Font", &TFoo::GetFont, &TFoo::SetFont)          // owned sub-object (TPersistent*)
//         PROPERTY("LookUp", &TFoo::FLookUp, &TFoo::SetLookUp)      // component reference (TComponent*)
//         PROPERTY_READONLY("Producer", &TFoo::GetProducer)
//         EVENT("OnChange", &TFoo::FOnChange)                        // event (TEvent<...>)
//         PUBLISHED_METHOD("ButtonClick", &TFoo::ButtonClick)
//         PUBLISHED_FIELD("Button1", &TFoo::Button1)
//     END_CLASS
//
// Read is a data member, a getter (`T Get() const`) or a callable taking the object pointer; Write is a
// data member, a setter (`void Set(T)` or `void Set(const T&)`) or a callable (object pointer, value).
// The kind comes from the C++ type: integers of each width (Integer, Word, Byte, SmallInt, ShortInt,
// Cardinal), Int64, bool, float/double/long double, String, QChar, an enumeration declared with ENUM or
// ENUM_NAMES, TSet<E> of such an enumeration, a pointer to a TComponent descendant (a reference, stored by
// name), a pointer to another TPersistent descendant (an owned sub-object, stored by its properties), and
// TEvent<...>. The metaclass is made on first use of StaticClass() (nothing runs at static-initialisation
// time), its member tables when the reflection first looks at the class.
//
// What a form writer stores, as in the class library: an ordinal or set property only when it differs
// from its DEFAULT (without DEFAULT it is always stored), a float when not 0, a string when not empty, a
// reference when assigned, an event when bound to a published method; STORED(false) or a STORED
// predicate that answers false keeps it out.
#include "Component.h"
#include "Event.h"
#include "InlineFn.h"
#include "NameHash.h"
#include "Set.h"
#include "Value.h"

#include <QHash>
#include <QStringList>

#include <any>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

enum TTypeKind : uint8_t {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkInt64, tkBoolean
};
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Value names of an enumeration: names and order are part of the form-resource format.
class TEnumInfo {
public:
    // Names is the comma-separated list of the enumerators, as the ENUM macro spells it; it is split on
    // first use (registering a class that publishes the type only keeps the pointer).
    TEnumInfo(const char* TypeName, const char* Names);
    const String& TypeName() const { return FTypeName; }
    int Count() const { return static_cast<int>(List().size()); }
    const QStringList& Names() const { return List(); }
    // Name of Value; empty when out of range.
    String Name(Int64 Value) const;
    // Value of Name (ignoring case); -1 when no value has that name.
    int Value(QStringView Name) const;

private:
    const QStringList& List() const;

    String FTypeName;
    const char* FRaw;
    mutable TOnce FSplit;
    mutable QStringList FNames;
};

// Declares an enumeration (values from 0 in order) together with its value names:
//     ENUM(TDisplayStyle, dsCaption, dsIdStr, dsCaptionIdStr)
#define ENUM(Name, ...)                \
    enum Name : int { __VA_ARGS__ };   \
    ENUM_NAMES(Name, __VA_ARGS__)
// Value names for an enumeration declared elsewhere (same namespace as the enumeration).
#define ENUM_NAMES(Name, ...)                                                  \
    [[maybe_unused]] inline const TEnumInfo& EnumTypeInfo(Name*) {             \
        static const TEnumInfo Info(#Name, #__VA_ARGS__);                      \
        return Info;                                                           \
    }

template <class E>
concept HasEnumInfo = requires { EnumTypeInfo(static_cast<E*>(nullptr)); };
template <class E>
const TEnumInfo& EnumInfoOf() {
    return EnumTypeInfo(static_cast<E*>(nullptr));
}
const TEnumInfo& BooleanEnumInfo();  // "False", "True"

// One published property.
struct TPropInfo {
    String Name;
    TTypeKind Kind = tkUnknown;
    TOrdType OrdType = otSLong;          // tkInteger
    TFloatType FloatType = ftDouble;     // tkFloat
    String TypeName;                     // "Integer", "TColor", "TAlign", ... (class name for tkClass)
    const TEnumInfo* Enum = nullptr;     // tkEnumeration; element type of tkSet; BooleanEnumInfo for tkBoolean
    TClass (*ClassFn)() = nullptr;       // tkClass: class of the referenced or owned object
    bool IsReference = false;            // tkClass: a component reference (true) or an owned sub-object
    const std::type_info* EventType = nullptr;  // tkMethod: typeid of the TEvent
    bool ReadOnly = false;
    bool HasDefault = false;
    Int64 Default = 0;                   // ordinal value / set bits
    enum TStored : uint8_t { stAlways, stNever, stPredicate } Stored = stAlways;
    TInlineFn<bool(TObject*)> StoredFn;
    TClass Owner = nullptr;              // declaring class
    int Index = 0;                       // order of declaration within the class

    // Accessors for the kind (the others are empty).
    TInlineFn<Int64(TObject*)> GetOrd;  // integers, Int64, char, enumeration, boolean, set bits
    TInlineFn<void(TObject*, Int64)> SetOrd;
    TInlineFn<long double(TObject*)> GetFloat;
    TInlineFn<void(TObject*, long double)> SetFloat;
    TInlineFn<String(TObject*)> GetStr;
    TInlineFn<void(TObject*, const String&)> SetStr;
    TInlineFn<TObject*(TObject*)> GetObj;
    TInlineFn<void(TObject*, TObject*)> SetObj;
    TInlineFn<TEventBase(TObject*)> GetEventId;              // who the event calls
    TInlineFn<std::any(TObject*)> GetEvent;                  // the TEvent itself
    TInlineFn<void(TObject*, const std::any&)> SetEvent;     // from a TEvent of the same type
    TInlineFn<std::any(TObject*, const TMethodEntry*)> MakeEvent;  // a TEvent bound to Instance's method

    TClass PropClass() const { return ClassFn ? ClassFn() : nullptr; }
    // Range of tkInteger values by OrdType.
    Int64 MinValue() const;
    Int64 MaxValue() const;
};

// One published field (a component of a form that form loading links to a member).
struct TFieldInfo {
    String Name;
    TClass (*ClassFn)() = nullptr;
    TInlineFn<TObject*(TObject*)> Get;
    TInlineFn<void(TObject*, TObject*)> Set;
};

// The published members a class declares itself (its ancestors have their own).
struct TClassInfo {
    std::vector<TPropInfo> Properties;
    std::vector<TMethodEntry> Methods;
    std::vector<TFieldInfo> Fields;
    // Name (ignoring case) -> position, over the names kept above; made with the tables when the
    // reflection first looks at the class, not when the class registers.
    TNameIndex PropIndex, MethodIndex, FieldIndex;
};

// ---- Lookup ----

// The property Name (ignoring case) of Class or its ancestors; nullptr when none. No dotted paths.
const TPropInfo* GetPropInfo(TClass Class, const String& Name);
const TPropInfo* GetPropInfo(const TObject* Obj, const String& Name);
// Every published property of Class, ancestors' first, in declaration order; a property that a
// descendant publishes again keeps its ancestor's place.
std::vector<const TPropInfo*> GetPropList(TClass Class);
// True when Obj publishes Name; dotted paths ("Font.Name") go through owned sub-objects.
bool IsPublishedProp(const TObject* Obj, const String& Name);
// Resolves a dotted path to the object that holds the last property and that property.
// Raises EPropertyNotFound when a step is missing, and for a sub-object that is nil.
std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* Obj, const String& Path);

const TFieldInfo* FindPublishedField(TClass Class, const String& Name);
// The same with the name's NameHash::Hash known already (a component being named has it).
const TFieldInfo* FindPublishedField(TClass Class, QStringView Name, std::size_t Hash);
std::vector<const TMethodEntry*> GetMethodList(TClass Class);

// ---- Access by name (dotted paths allowed) ----
// Unknown name: EPropertyNotFound; writing a property without setter: EPropertyReadOnly; a value that does
// not convert or fit: EVariantError (EVariantTypeCastError, EVariantOverflowError, EPropertyConvertError).

// The value as a TValue. With PreferStrings an enumeration gives its value name and a set its element
// names ("a,b"), otherwise their ordinal / bit image. A component reference gives the component's Name
// (Null when nil); events give the published name of the bound method (Null when unbound); an owned
// sub-object cannot be read as a value (EPropertyError).
TValue GetPropValue(const TObject* Obj, const String& Name, bool PreferStrings = true);
TValue GetPropValue(const TObject* Obj, const TPropInfo* Prop, bool PreferStrings = true);
// Sets through the setter. Integers are range-checked for their width; an enumeration takes a value name
// or an ordinal; a set takes names ("[a, b]" or "a,b") or its bit image; a component reference takes a
// component name found as form loading finds it (see FindReferencedComponent), Null for nil; an event takes
// the name of a published method of the object's lookup root (its Owner, or itself without Owner).
void SetPropValue(TObject* Obj, const String& Name, const TValue& Value);
void SetPropValue(TObject* Obj, const TPropInfo* Prop, const TValue& Value);

// Typed access (the Prop must be of a matching kind, else EPropertyError).
Int64 GetOrdProp(const TObject* Obj, const TPropInfo* Prop);
void SetOrdProp(TObject* Obj, const TPropInfo* Prop, Int64 Value);
String GetEnumProp(const TObject* Obj, const TPropInfo* Prop);
void SetEnumProp(TObject* Obj, const TPropInfo* Prop, const String& Value);
String GetSetProp(const TObject* Obj, const TPropInfo* Prop, bool Brackets = false);
void SetSetProp(TObject* Obj, const TPropInfo* Prop, const String& Value);
long double GetFloatProp(const TObject* Obj, const TPropInfo* Prop);
void SetFloatProp(TObject* Obj, const TPropInfo* Prop, long double Value);
String GetStrProp(const TObject* Obj, const TPropInfo* Prop);
void SetStrProp(TObject* Obj, const TPropInfo* Prop, const String& Value);
TObject* GetObjectProp(const TObject* Obj, const TPropInfo* Prop);
void SetObjectProp(TObject* Obj, const TPropInfo* Prop, TObject* Value);  // EInvalidCast on a wrong class
TEventBase GetMethodProp(const TObject* Obj, const TPropInfo* Prop);
// Binds the event to Instance's published method MethodName (an empty name clears it).
// Raises EPropertyError when Instance publishes no such method or its parameters differ.
void SetMethodProp(TObject* Obj, const TPropInfo* Prop, TObject* Instance, const String& MethodName);
// The same with Instance's published method already found (nullptr clears the event).
void SetMethodProp(TObject* Obj, const TPropInfo* Prop, TObject* Instance, const TMethodEntry* Method);
// Copies the event (whatever it is bound to) from Source's SourceProp; both must have the same type.
void CopyMethodProp(TObject* Obj, const TPropInfo* Prop, const TObject* Source, const TPropInfo* SourceProp);

// Name-based forms of the typed access.
Int64 GetOrdProp(const TObject* Obj, const String& Name);
void SetOrdProp(TObject* Obj, const String& Name, Int64 Value);
String GetEnumProp(const TObject* Obj, const String& Name);
void SetEnumProp(TObject* Obj, const String& Name, const String& Value);
String GetSetProp(const TObject* Obj, const String& Name, bool Brackets = false);
void SetSetProp(TObject* Obj, const String& Name, const String& Value);
TObject* GetObjectProp(const TObject* Obj, const String& Name);
void SetObjectProp(TObject* Obj, const String& Name, TObject* Value);
void SetMethodProp(TObject* Obj, const String& Name, TObject* Instance, const String& MethodName);

// Set text: element names separated by commas, optionally in brackets.
String SetToString(const TEnumInfo& Enum, uint64_t Bits, bool Brackets = false);
uint64_t StringToSet(const TEnumInfo& Enum, const String& Text);  // EPropertyConvertError on an unknown name
// The bit of one element (a name, as TEnumInfo::Value finds it); EPropertyConvertError for a name that is
// none.
uint64_t SetElementBit(const TEnumInfo& Enum, QStringView Name);

// ---- Stored and default ----

// Whether the STORED rule lets Prop of Obj be written.
bool IsStoredProp(const TObject* Obj, const TPropInfo* Prop);
// Whether Prop of Obj holds its default (so a writer leaves it out): see the rules above.
bool IsDefaultPropValue(const TObject* Obj, const TPropInfo* Prop);

// ---- Integer identifiers (clBtnFace for a TColor, crDefault for a TCursor) ----
using TIdentToInt = std::function<bool(const String& Ident, Int64& Value)>;
using TIntToIdent = std::function<bool(Int64 Value, String& Ident)>;
// Registers the identifiers of an integer type (by TYPE_NAME); form resources read and write them.
void RegisterIntegerConsts(const String& TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent);
bool IdentToInteger(const String& TypeName, const String& Ident, Int64& Value);
bool IntegerToIdent(const String& TypeName, Int64 Value, String& Ident);

// ---- Class definition ----

namespace ReflectionDetail {
template <class>
inline constexpr bool DependentFalse = false;

template <class M>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> { using Type = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)()> { using Type = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)() const noexcept> { using Type = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)() noexcept> { using Type = std::remove_cvref_t<R>; };

template <class M>
struct DataTraits;
template <class C, class T>
struct DataTraits<T C::*> { using Type = T; };

template <class C, class R>
struct ValueOf {
    using Type = std::remove_cvref_t<std::invoke_result_t<R&, C*>>;
};
template <class C, class R>
    requires std::is_member_object_pointer_v<R>
struct ValueOf<C, R> {
    using Type = typename DataTraits<R>::Type;
};
template <class C, class R>
    requires std::is_member_function_pointer_v<R>
struct ValueOf<C, R> {
    using Type = typename GetterTraits<R>::Type;
};

template <class C, class R>
decltype(auto) Read(const R& Reader, C* Obj) {
    if constexpr (std::is_member_object_pointer_v<R>)
        return (Obj->*Reader);
    else if constexpr (std::is_member_function_pointer_v<R>)
        return (Obj->*Reader)();
    else
        return Reader(Obj);
}

template <class C, class V, class W>
void Write(const W& Writer, C* Obj, V&& Value) {
    if constexpr (std::is_member_object_pointer_v<W>)
        Obj->*Writer = std::forward<V>(Value);
    else if constexpr (std::is_member_function_pointer_v<W>)
        (Obj->*Writer)(std::forward<V>(Value));
    else
        Writer(Obj, std::forward<V>(Value));
}

template <class T>
constexpr TOrdType OrdTypeOf() {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? otSByte : otUByte;
    else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? otSWord : otUWord;
    else return std::is_signed_v<T> ? otSLong : otULong;
}
String OrdTypeName(TOrdType T);
}  // namespace ReflectionDetail

// Fills the tables of class C (used through BEGIN_CLASS ... END_CLASS).
template <class C>
class TClassBuilder {
public:
    explicit TClassBuilder(TMetaClass& Meta) : FMeta(Meta), FInfo(new TClassInfo) { Meta.Info = FInfo; }
    ~TClassBuilder() = default;
    TClassBuilder(const TClassBuilder&) = delete;
    TClassBuilder& operator=(const TClassBuilder&) = delete;

    TClassBuilder& Begin() { return *this; }
    // Closes the table: the chain ends in no value that could go unused.
    void End() const {}

    template <class R, class W>
    TClassBuilder& Property(const String& Name, R Reader, W Writer) {
        using namespace ReflectionDetail;
        using V = typename ValueOf<C, R>::Type;
        constexpr bool RO = std::is_null_pointer_v<W>;
        TPropInfo& P = NewProp(Name);
        P.ReadOnly = RO;
        // Accessors capture only the member, kept in place.

        if constexpr (std::is_same_v<V, bool>) {
            P.Kind = tkBoolean;
            P.Enum = &BooleanEnumInfo();
            P.TypeName = QStringLiteral("Boolean");
            P.GetOrd = [Reader](TObject* O) -> Int64 { return Read(Reader, static_cast<C*>(O)) ? 1 : 0; };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) { ReflectionDetail::Write(Writer, static_cast<C*>(O), X != 0); };
        } else if constexpr (std::is_same_v<V, QChar>) {
            P.Kind = tkChar;
            P.TypeName = QStringLiteral("Char");
            P.GetOrd = [Reader](TObject* O) -> Int64 { return QChar(Read(Reader, static_cast<C*>(O))).unicode(); };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), QChar(static_cast<char16_t>(X)));
                };
        } else if constexpr (std::is_integral_v<V> && sizeof(V) == 8) {
            P.Kind = tkInt64;
            P.TypeName = QStringLiteral("Int64");
            P.GetOrd = [Reader](TObject* O) -> Int64 { return static_cast<Int64>(Read(Reader, static_cast<C*>(O))); };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), static_cast<V>(X));
                };
        } else if constexpr (std::is_integral_v<V>) {
            P.Kind = tkInteger;
            P.OrdType = OrdTypeOf<V>();
            P.TypeName = OrdTypeName(P.OrdType);
            P.GetOrd = [Reader](TObject* O) -> Int64 { return static_cast<Int64>(Read(Reader, static_cast<C*>(O))); };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), static_cast<V>(X));
                };
        } else if constexpr (std::is_enum_v<V>) {
            static_assert(HasEnumInfo<V>, "declare the enumeration with ENUM or ENUM_NAMES");
            P.Kind = tkEnumeration;
            P.Enum = &EnumInfoOf<V>();
            P.TypeName = P.Enum->TypeName();
            P.GetOrd = [Reader](TObject* O) -> Int64 { return static_cast<Int64>(Read(Reader, static_cast<C*>(O))); };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), static_cast<V>(X));
                };
        } else if constexpr (IsTSet<V>::value) {
            using E = typename V::Element;
            static_assert(HasEnumInfo<E>, "declare the set's enumeration with ENUM or ENUM_NAMES");
            P.Kind = tkSet;
            P.Enum = &EnumInfoOf<E>();
            P.TypeName = QStringLiteral("set of ") + P.Enum->TypeName();
            P.GetOrd = [Reader](TObject* O) -> Int64 {
                return static_cast<Int64>(V(Read(Reader, static_cast<C*>(O))).ToBits());
            };
            if constexpr (!RO)
                P.SetOrd = [Writer](TObject* O, Int64 X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), V::FromBits(static_cast<uint64_t>(X)));
                };
        } else if constexpr (std::is_floating_point_v<V>) {
            P.Kind = tkFloat;
            P.FloatType = std::is_same_v<V, float> ? ftSingle : std::is_same_v<V, double> ? ftDouble : ftExtended;
            P.TypeName = std::is_same_v<V, float> ? QStringLiteral("Single")
                         : std::is_same_v<V, double> ? QStringLiteral("Double") : QStringLiteral("Extended");
            P.GetFloat = [Reader](TObject* O) -> long double { return Read(Reader, static_cast<C*>(O)); };
            if constexpr (!RO)
                P.SetFloat = [Writer](TObject* O, long double X) {
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), static_cast<V>(X));
                };
        } else if constexpr (std::is_same_v<V, QString>) {
            P.Kind = tkString;
            P.TypeName = QStringLiteral("String");
            P.GetStr = [Reader](TObject* O) -> String { return Read(Reader, static_cast<C*>(O)); };
            if constexpr (!RO)
                P.SetStr = [Writer](TObject* O, const String& X) { ReflectionDetail::Write(Writer, static_cast<C*>(O), X); };
        } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
            using T = std::remove_pointer_t<V>;
            P.Kind = tkClass;
            P.ClassFn = &T::StaticClass;
            P.IsReference = std::is_base_of_v<TComponent, T>;
            P.GetObj = [Reader](TObject* O) -> TObject* { return Read(Reader, static_cast<C*>(O)); };
            if constexpr (!RO)
                P.SetObj = [Writer](TObject* O, TObject* X) {
                    T* Typed = X ? dynamic_cast<T*>(X) : nullptr;
                    if (X && !Typed)
                        throw EInvalidCast(QStringLiteral("Invalid class typecast: %1 is not a %2")
                                               .arg(X->ClassName(), T::StaticClass()->ClassName()));
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), Typed);
                };
        } else if constexpr (IsTEvent<V>::value) {
            P.Kind = tkMethod;
            P.EventType = &typeid(V);
            P.GetEventId = [Reader](TObject* O) -> TEventBase { return Read(Reader, static_cast<C*>(O)); };
            P.GetEvent = [Reader](TObject* O) -> std::any { return V(Read(Reader, static_cast<C*>(O))); };
            P.MakeEvent = [](TObject* Instance, const TMethodEntry* E) -> std::any {
                V Event;
                if (E) Event.BindEntry(Instance, E);
                return Event;
            };
            if constexpr (!RO)
                P.SetEvent = [Writer](TObject* O, const std::any& X) {
                    const V* Event = std::any_cast<V>(&X);
                    if (!Event) throw EPropertyError(QStringLiteral("Event of another type"));
                    ReflectionDetail::Write(Writer, static_cast<C*>(O), *Event);
                };
        } else {
            static_assert(DependentFalse<V>, "this type cannot be a published property");
        }
        return *this;
    }

    // Modifiers of the property declared last.
    template <class T>
    TClassBuilder& Default(T Value) {
        TPropInfo& P = Last();
        P.HasDefault = true;
        if constexpr (IsTSet<T>::value)
            P.Default = static_cast<Int64>(Value.ToBits());
        else if constexpr (std::is_same_v<T, QChar> || std::is_same_v<T, QLatin1Char>)
            P.Default = QChar(Value).unicode();
        else
            P.Default = static_cast<Int64>(Value);
        return *this;
    }
    TClassBuilder& NoDefault() {
        Last().HasDefault = false;
        return *this;
    }
    // Only a real bool: a lambda or a function pointer would convert to true and its test be lost.
    template <class B>
        requires std::is_same_v<B, bool>
    TClassBuilder& Stored(B Value) {
        Last().Stored = Value ? TPropInfo::stAlways : TPropInfo::stNever;
        return *this;
    }
    // A test on the object: a lambda or function taking the TObject*.
    template <class F>
        requires std::is_invocable_r_v<bool, const F&, TObject*>
    TClassBuilder& Stored(F Predicate) {
        Last().Stored = TPropInfo::stPredicate;
        Last().StoredFn = [Predicate](TObject* O) -> bool { return Predicate(O); };
        return *this;
    }
    template <class B>
    TClassBuilder& Stored(bool (B::*Predicate)() const) {
        Last().Stored = TPropInfo::stPredicate;
        Last().StoredFn = [Predicate](TObject* O) { return (static_cast<C*>(O)->*Predicate)(); };
        return *this;
    }
    template <class B>
    TClassBuilder& Stored(bool (B::*Predicate)()) {
        Last().Stored = TPropInfo::stPredicate;
        Last().StoredFn = [Predicate](TObject* O) { return (static_cast<C*>(O)->*Predicate)(); };
        return *this;
    }
    TClassBuilder& TypeName(const String& Name) {
        Last().TypeName = Name;
        return *this;
    }

    template <class M>
    TClassBuilder& Method(const String& Name, M Member) {
        FInfo->Methods.push_back(MakeMethodEntry(Name, Member));
        return *this;
    }

    template <class B, class T>
    TClassBuilder& Field(const String& Name, T* B::*Member) {
        static_assert(std::is_base_of_v<TComponent, T>, "published fields hold components");
        TFieldInfo F;
        F.Name = Name;
        F.ClassFn = &T::StaticClass;
        F.Get = [Member](TObject* O) -> TObject* { return static_cast<C*>(O)->*Member; };
        F.Set = [Member](TObject* O, TObject* X) {
            T* Typed = X ? dynamic_cast<T*>(X) : nullptr;
            if (X && !Typed)
                throw EInvalidCast(QStringLiteral("Invalid class typecast: %1 is not a %2")
                                       .arg(X->ClassName(), T::StaticClass()->ClassName()));
            static_cast<C*>(O)->*Member = Typed;
        };
        FInfo->Fields.push_back(std::move(F));
        return *this;
    }

private:
    TPropInfo& NewProp(const String& Name) {
        TPropInfo& P = FInfo->Properties.emplace_back();
        P.Name = Name;
        P.Owner = &FMeta;
        P.Index = static_cast<int>(FInfo->Properties.size()) - 1;
        return P;
    }
    TPropInfo& Last() {
        if (FInfo->Properties.empty()) throw EPropertyError(QStringLiteral("Property modifier without a property"));
        return FInfo->Properties.back();
    }

    TMetaClass& FMeta;
    TClassInfo* FInfo;
};

// Defines Class::StaticClass() with the published members listed up to END_CLASS.
// The member list runs when the reflection first looks at the class (TMetaClass::BuildInfo).
#define BEGIN_CLASS(Class, Parent)                                              \
    TClass Class::StaticClass() {                                               \
        static TMetaClass* M = [] {                                             \
            auto* Meta = new TMetaClass(#Class, Parent::StaticClass());         \
            TMetaClass::SetFactories<Class>(*Meta);                             \
            Meta->BuildInfo = [](TMetaClass& Built) {                           \
                TClassBuilder<Class> Builder(Built);                            \
                Builder.Begin()
#define END_CLASS                                                               \
                .End();                                                         \
            };                                                                  \
            return Meta;                                                        \
        }();                                                                    \
        return M;                                                               \
    }

// Names are string literals, kept as static text (no copy per member).
#define PROPERTY(Name, Read, Write) .Property(QStringLiteral(Name), Read, Write)
#define PROPERTY_READONLY(Name, Read) .Property(QStringLiteral(Name), Read, nullptr)
// An event kept in a data member, read and written there: EVENT("OnChange", &TFoo::FOnChange).
#define EVENT(Name, Member) .Property(QStringLiteral(Name), Member, Member)
#define DEFAULT(Value) .Default(Value)
#define NODEFAULT .NoDefault()
#define STORED(Value) .Stored(Value)
#define TYPE_NAME(Name) .TypeName(QStringLiteral(Name))
#define PUBLISHED_METHOD(Name, Member) .Method(QStringLiteral(Name), Member)
#define PUBLISHED_FIELD(Name, Member) .Field(QStringLiteral(Name), Member)
