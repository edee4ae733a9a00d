/*
 * Finds the published properties, methods and fields of a class by name and reads or writes them
 * on live objects. Each class's tables are built on first request by InfoOf, and lookups then walk
 * from the class up through its ancestors. A call that takes a name first resolves a dotted path
 * to the object and property at its end, then goes to the overload that takes a TPropInfo, which
 * checks kind, access and range before it calls the property's own getter or setter. GetPropValue
 * and SetPropValue do the same through a TValue of whatever kind fits. Enumerations, sets and
 * registered integer identifiers supply the conversions between text and numbers.
 */
#include "Reflection.h"

#include "FormResources.h"
#include "NameHash.h"

#include <QMutex>
#include <QMutexLocker>

#include <limits>
#include <unordered_map>

// ---- Enumerations ----

TEnumInfo::TEnumInfo(const char* TypeName, const char* Names)
    : FTypeName(QString::fromLatin1(TypeName)), FRaw(Names) {}

// A name's position in the list is its ordinal, which Name and Value rely on, so the enumeration
// must count up from 0 without gaps. The split waits for the first request and runs once,
// whichever thread asks first.
const QStringList& TEnumInfo::List() const {
    FSplit.Call([this] {
        // Straight from the macro's text: one string made per name.
        auto Blank = [](char C) { return QChar::isSpace(static_cast<uchar>(C)); };
        // One more part than there are commas: "False, True" has one comma, so room is made for
        // two names. This is only an upper bound, as blank parts are dropped below.
        qsizetype Parts = 1;
        for (const char* P = FRaw; *P; ++P) Parts += *P == ',';
        FNames.reserve(Parts);
        for (const char* P = FRaw; *P;) {
            const char* Start = P;
            while (*P && *P != ',') ++P;
            const char* Stop = P;
            // Steps over the comma but not over the terminating zero, where both loops have to
            // stop.
            if (*P) ++P;
            while (Start < Stop && Blank(*Start)) ++Start;
            while (Stop > Start && Blank(Stop[-1])) --Stop;
            // A part that is blank after trimming takes no ordinal: "A,,B" gives A = 0 and B = 1,
            // and a trailing comma adds no name.
            if (Stop > Start) FNames.push_back(QString::fromLatin1(Start, Stop - Start));
        }
    });
    return FNames;
}

// An ordinal outside the list gives an empty string, not an error.
String TEnumInfo::Name(Int64 Value) const {
    const QStringList& L = List();
    if (Value < 0 || Value >= L.size()) return String();
    return L[static_cast<int>(Value)];
}

// Ignores case and surrounding blanks. Returns -1 for an unknown name; callers must test for it
// before they use the result as an ordinal or a shift count.
int TEnumInfo::Value(QStringView Name) const {
    const QStringList& L = List();
    const QStringView N = Name.trimmed();
    for (int I = 0; I < L.size(); ++I)
        if (NameHash::Equal(L[I], N)) return I;
    return -1;
}

// The order of the names matters: False has to be at 0 and True at 1 to match the ordinals of a
// Boolean property.
const TEnumInfo& BooleanEnumInfo() {
    static const TEnumInfo Info("Boolean", "False, True");
    return Info;
}

String ReflectionDetail::OrdTypeName(TOrdType T) {
    switch (T) {
        case otSByte: return QStringLiteral("ShortInt");
        case otUByte: return QStringLiteral("Byte");
        case otSWord: return QStringLiteral("SmallInt");
        case otUWord: return QStringLiteral("Word");
        case otSLong: return QStringLiteral("Integer");
        case otULong: return QStringLiteral("Cardinal");
    }
    // Reached only by a value outside the enumeration; the switch covers all the named ones.
    return QStringLiteral("Integer");
}

// The unsigned integer types reach the inner default and start at 0, as do characters, Booleans
// and enumerations. SetOrdProp uses this together with MaxValue as its inclusive range.
Int64 TPropInfo::MinValue() const {
    switch (Kind) {
        case tkInteger:
            switch (OrdType) {
                case otSByte: return std::numeric_limits<int8_t>::min();
                case otSWord: return std::numeric_limits<int16_t>::min();
                case otSLong: return std::numeric_limits<int32_t>::min();
                default: return 0;
            }
        case tkInt64: return std::numeric_limits<Int64>::min();
        default: return 0;
    }
}

Int64 TPropInfo::MaxValue() const {
    switch (Kind) {
        case tkInteger:
            switch (OrdType) {
                case otSByte: return std::numeric_limits<int8_t>::max();
                case otUByte: return std::numeric_limits<uint8_t>::max();
                case otSWord: return std::numeric_limits<int16_t>::max();
                case otUWord: return std::numeric_limits<uint16_t>::max();
                case otSLong: return std::numeric_limits<int32_t>::max();
                case otULong: return std::numeric_limits<uint32_t>::max();
            }
            return 0;
        case tkInt64: return std::numeric_limits<Int64>::max();
        case tkChar: return 0xFFFF;
        case tkBoolean: return 1;
        // Ordinals start at 0, so three names give a maximum of 2. Without an Enum only 0 is in
        // range.
        case tkEnumeration: return Enum ? Enum->Count() - 1 : 0;
        // For a set this is a mask of the permitted bits, not a plain maximum: three names give (1
        // << 3) - 1 = 7. The value -1 means that there is no mask to check against, either because
        // Enum is missing or because it has 64 names or more.
        case tkSet: return Enum && Enum->Count() < 64 ? (Int64(1) << Enum->Count()) - 1 : -1;
        default: return 0;
    }
}

// ---- Lookup ----

namespace {
// The published members' tables of a class are filled when the reflection first asks for them, not
// when the class registers: most classes registered at start-up are never looked at. Their indexes are
// made at the same time, over the names the tables keep (of two members whose names differ only in
// case the later one is found, as it always was).
void BuildClassInfo(TMetaClass& C) {
    // BuildInfo has to come first: it is what fills C.Info and the tables that are indexed below.
    // If it leaves Info null the class simply has no published members of its own.
    C.BuildInfo(C);
    if (TClassInfo* I = C.Info) {
        I->PropIndex.Reserve(I->Properties.size());
        // The index stores the position K in the vector, which FindMember uses to get back to the
        // entry. The vectors must therefore not be reordered or changed after this point.
        for (int K = 0; K < static_cast<int>(I->Properties.size()); ++K) I->PropIndex.Add(I->Properties[K].Name, K);
        I->MethodIndex.Reserve(I->Methods.size());
        for (int K = 0; K < static_cast<int>(I->Methods.size()); ++K) I->MethodIndex.Add(I->Methods[K].Name, K);
        I->FieldIndex.Reserve(I->Fields.size());
        for (int K = 0; K < static_cast<int>(I->Fields.size()); ++K) I->FieldIndex.Add(I->Fields[K].Name, K);
    }
}

// The way to a class's tables for all the code here; reading C->Info directly could find it not
// built yet. Gives nullptr for a null class and for one without tables.
const TClassInfo* InfoOf(TClass C) {
    if (!C) return nullptr;
    // TClass points to const, but building fills in the metaclass, hence the cast. The build runs
    // while TOnce holds its lock, which is not recursive, so a BuildInfo must not ask for the
    // tables of its own class.
    if (C->BuildInfo) C->InfoBuilt.Call([C] { BuildClassInfo(const_cast<TMetaClass&>(*C)); });
    return C->Info;
}

[[noreturn]] void NotFound(const String& Name) {
    throw EPropertyNotFound(QStringLiteral("Property %1 does not exist").arg(Name));
}

[[noreturn]] void WrongKind(const TPropInfo* P) {
    throw EPropertyError(QStringLiteral("Invalid property type of %1").arg(P->Name));
}

// The accessors kept in a TPropInfo take a non-const object even for reading, while the public
// getters accept a const one.
TObject* Mutable(const TObject* Obj) { return const_cast<TObject*>(Obj); }

// The component an object belongs to (itself for a component, else up the GetOwner chain).
TComponent* ComponentOf(TObject* Obj) {
    // The limit of 64 steps ends the search if a GetOwner chain leads back to itself.
    for (int Guard = 0; Obj && Guard < 64; ++Guard) {
        if (auto* C = dynamic_cast<TComponent*>(Obj)) return C;
        auto* P = dynamic_cast<TPersistent*>(Obj);
        // Only a TPersistent has an owner to go on to; any other object that is not a component
        // ends the search with nullptr.
        Obj = P ? TPersistent::OwnerOf(P) : nullptr;
    }
    return nullptr;
}

// Where names are looked up for Obj: the form or data module it belongs to.
TComponent* LookupRootOf(TObject* Obj) {
    TComponent* C = ComponentOf(Obj);
    if (!C) return nullptr;
    // For the font of a button on a form, ComponentOf gives the button and its Owner is the form.
    // A component without an owner, such as the form itself, is its own root.
    return C->Owner() ? C->Owner() : C;
}

// A published member by name (any case), from the class itself up through its ancestors: the name is
// hashed once for all of them. Tables never change once built, so no lock is taken.
template <class T>
const T* FindMember(TClass Class, QStringView Name, std::size_t Hash, TNameIndex TClassInfo::*Index,
                    std::vector<T> TClassInfo::*Members) {
    // The nearest class wins, so a member published again in a descendant hides the ancestor's.
    // Hash must be NameHash::Hash of Name, since every index on the way is searched with it.
    for (TClass C = Class; C; C = C->ClassParent())
        if (const TClassInfo* I = InfoOf(C)) {
            const int K = (I->*Index).Find(Name, Hash);
            if (K >= 0) return &(I->*Members)[static_cast<std::size_t>(K)];
        }
    return nullptr;
}

template <class T>
const T* FindMember(TClass Class, QStringView Name, TNameIndex TClassInfo::*Index, std::vector<T> TClassInfo::*Members) {
    return FindMember(Class, Name, NameHash::Hash(Name), Index, Members);
}
}  // namespace

const TPropInfo* GetPropInfo(TClass Class, const String& Name) {
    if (!Class) return nullptr;
    return FindMember(Class, Name, &TClassInfo::PropIndex, &TClassInfo::Properties);
}

const TPropInfo* GetPropInfo(const TObject* Obj, const String& Name) {
    return Obj ? GetPropInfo(Obj->ClassType(), Name) : nullptr;
}

// Lists the properties of a class and its ancestors, ancestors first, each name once ignoring
// case. The result is a copy, so the caller can use it after the lock is released, and the
// pointers in it lead into the class tables, which stay put once built.
std::vector<const TPropInfo*> GetPropList(TClass Class) {
    static QMutex Lock;
    static QHash<TClass, std::vector<const TPropInfo*>> Cache;
    // Held while the list is made as well, and InfoOf may run a BuildInfo inside it. A BuildInfo
    // must therefore not call GetPropList, as this mutex is not recursive.
    QMutexLocker Locker(&Lock);
    const auto It = Cache.constFind(Class);
    if (It != Cache.cend()) return *It;

    std::vector<TClass> Chain;
    for (TClass C = Class; C; C = C->ClassParent()) Chain.push_back(C);
    std::vector<const TPropInfo*> List;
    QHash<QString, std::size_t> Position;
    // Goes from the root class down, so that a descendant's entry comes later and can replace the
    // ancestor's.
    for (auto C = Chain.rbegin(); C != Chain.rend(); ++C)
        if (const TClassInfo* I = InfoOf(*C))
            for (const TPropInfo& P : I->Properties) {
                const String Key = P.Name.toLower();
                const auto Pos = Position.constFind(Key);
                if (Pos != Position.cend()) {
                    // A property published again keeps the place of the first one but uses the
                    // newer entry. If a base has Left and Top, and its descendant publishes Left
                    // again and adds Color, the list is the descendant's Left, then Top, then
                    // Color.
                    List[*Pos] = &P;
                } else {
                    Position.insert(Key, List.size());
                    List.push_back(&P);
                }
            }
    Cache.insert(Class, List);
    return List;
}

// Follows a dotted path and returns the last property with the object that holds it. For
// "Font.Size" the first round reads the object in Font, and the second finds Size in that object's
// class and returns both. Callers must go on with the returned object, not with the one they
// passed in.
std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* Obj, const String& Path) {
    if (!Obj) throw EPropertyError(QStringLiteral("No object for property %1").arg(Path));
    const QStringList Parts = Path.split(QLatin1Char('.'));
    TObject* Cur = Obj;
    for (int I = 0; I < Parts.size(); ++I) {
        const TPropInfo* P = GetPropInfo(Cur, Parts[I]);
        // The message names the path as far as it was followed, including the part that was not
        // found.
        if (!P) NotFound(Parts.mid(0, I + 1).join(QLatin1Char('.')));
        if (I == Parts.size() - 1) return {Cur, P};
        // A property that holds no object cannot have members, so the message includes the next
        // part: for "Caption.Size" with a string Caption it names "Caption.Size".
        if (P->Kind != tkClass) NotFound(Parts.mid(0, I + 2).join(QLatin1Char('.')));
        TObject* Next = P->GetObj(Cur);
        if (!Next)
            throw EPropertyError(QStringLiteral("Property %1 has no object").arg(Parts.mid(0, I + 1).join(QLatin1Char('.'))));
        Cur = Next;
    }
    // Not reached in practice: split gives at least one part, and the last part either returns or
    // raises. It closes the function for the compiler.
    NotFound(Path);
}

// Answers for the object as it is now, not just for its class: a path through an object property
// that is null at the moment raises EPropertyError and so counts as not published. Getters along
// the path are really called.
bool IsPublishedProp(const TObject* Obj, const String& Name) {
    if (!Obj) return false;
    try {
        ResolvePropPath(Mutable(Obj), Name);
        return true;
    } catch (const EPropertyError&) {
        return false;
    }
}

// Hash must be NameHash::Hash of Name. A caller that has it already saves hashing the name again.
const TFieldInfo* FindPublishedField(TClass Class, QStringView Name, std::size_t Hash) {
    if (!Class) return nullptr;
    // Most owners (a form made at run time, a data module) publish no fields at all: each of their
    // components asks when it is named, and needs no walk through the indexes to hear no.
    thread_local TClass Walked = nullptr;
    // Remembers for each thread whether the last class asked about, or an ancestor of it, has
    // fields. A run of questions about one class thus walks the chain once, and no lock is needed.
    // This holds good because tables do not change once built.
    thread_local bool WalkedAny = false;
    if (Class != Walked) {
        bool Any = false;
        for (TClass C = Class; C && !Any; C = C->ClassParent())
            if (const TClassInfo* I = InfoOf(C)) Any = !I->Fields.empty();
        Walked = Class;
        WalkedAny = Any;
    }
    if (!WalkedAny) return nullptr;
    return FindMember(Class, Name, Hash, &TClassInfo::FieldIndex, &TClassInfo::Fields);
}

const TFieldInfo* FindPublishedField(TClass Class, const String& Name) {
    return FindPublishedField(Class, Name, NameHash::Hash(Name));
}

const TMethodEntry* FindPublishedMethod(TClass Class, const String& Name) {
    return FindMember(Class, Name, &TClassInfo::MethodIndex, &TClassInfo::Methods);
}

// The reverse of the lookup by name: finds the entry for a given piece of code. There is no index
// for this, so it compares entry by entry, from the class itself upwards.
const TMethodEntry* FindPublishedMethodByCode(TClass Class, const TMethodCode& Code) {
    if (Code.IsNull()) return nullptr;
    for (TClass C = Class; C; C = C->ClassParent())
        if (const TClassInfo* I = InfoOf(C))
            for (const TMethodEntry& M : I->Methods)
                if (M.Code == Code) return &M;
    return nullptr;
}

// Ancestors come first, as in GetPropList, but a method that a descendant publishes again is
// listed twice, and the list is made afresh on each call.
std::vector<const TMethodEntry*> GetMethodList(TClass Class) {
    std::vector<const TMethodEntry*> List;
    std::vector<TClass> Chain;
    for (TClass C = Class; C; C = C->ClassParent()) Chain.push_back(C);
    for (auto C = Chain.rbegin(); C != Chain.rend(); ++C)
        if (const TClassInfo* I = InfoOf(*C))
            for (const TMethodEntry& M : I->Methods) List.push_back(&M);
    return List;
}

// ---- Sets ----

String SetToString(const TEnumInfo& Enum, uint64_t Bits, bool Brackets) {
    QStringList Names;
    for (int I = 0; I < Enum.Count() && I < 64; ++I)
        if (Bits & (uint64_t(1) << I)) Names.push_back(Enum.Name(I));
    String S = Names.join(QLatin1Char(','));
    return Brackets ? QLatin1Char('[') + S + QLatin1Char(']') : S;
}

// The reverse of SetToString. The brackets are optional, but an opening one needs its closing one:
// "[A, C]" and "A,C" both give 1 | 4 = 5 for the names A, B, C.
uint64_t StringToSet(const TEnumInfo& Enum, const String& Text) {
    QStringView S = QStringView(Text).trimmed();
    if (S.startsWith(QLatin1Char('['))) {
        if (!S.endsWith(QLatin1Char(']')))
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(Text));
        S = S.mid(1, S.size() - 2);
    }
    uint64_t Bits = 0;
    for (const QStringView Part : S.tokenize(QLatin1Char(','))) {
        const QStringView N = Part.trimmed();
        // Blank elements are skipped, which is how "[]" and an empty text become the empty set.
        if (N.isEmpty()) continue;
        Bits |= SetElementBit(Enum, N);
    }
    return Bits;
}

uint64_t SetElementBit(const TEnumInfo& Enum, QStringView Name) {
    const int V = Enum.Value(Name);
    // The upper limit keeps the shift below within the 64 bits, where a larger count would be
    // undefined.
    if (V < 0 || V >= 64) throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(Name));
    return uint64_t(1) << V;
}

// ---- Typed access ----

namespace {
// The typed setters call this after their check of the kind, so using the wrong setter on a
// read-only property reports the kind.
void CheckWritable(const TPropInfo* P) {
    if (P->ReadOnly) throw EPropertyReadOnly(QStringLiteral("Property %1 is read-only").arg(P->Name));
}

bool IsOrdinal(TTypeKind K) {
    return K == tkInteger || K == tkChar || K == tkEnumeration || K == tkSet || K == tkInt64 || K == tkBoolean;
}

[[noreturn]] void OutOfRange(const TPropInfo* P, Int64 V) {
    throw EVariantOverflowError(QStringLiteral("Value %1 out of range for property %2").arg(V).arg(P->Name));
}
}  // namespace

Int64 GetOrdProp(const TObject* Obj, const TPropInfo* P) {
    if (!IsOrdinal(P->Kind)) WrongKind(P);
    return P->GetOrd(Mutable(Obj));
}

// The number is checked here, before the property's setter sees it, so a value that does not fit
// raises an error instead of being cut to the smaller type.
void SetOrdProp(TObject* Obj, const TPropInfo* P, Int64 V) {
    if (!IsOrdinal(P->Kind)) WrongKind(P);
    CheckWritable(P);
    switch (P->Kind) {
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkEnumeration:
            if (V < P->MinValue() || V > P->MaxValue()) OutOfRange(P, V);
            break;
        case tkSet:
            // Any bit outside the mask is refused: with three names the mask is 7, so 5 passes and
            // 8 does not. A negative MaxValue means that there is no mask, and the bits pass
            // unchecked.
            if (P->MaxValue() >= 0 && (static_cast<uint64_t>(V) & ~static_cast<uint64_t>(P->MaxValue())))
                OutOfRange(P, V);
            break;
        default: break;
    }
    P->SetOrd(Obj, V);
}

// Serves Booleans too, which is why a Boolean property must have its Enum set. An ordinal without
// a name gives an empty string.
String GetEnumProp(const TObject* Obj, const TPropInfo* P) {
    if (P->Kind != tkEnumeration && P->Kind != tkBoolean) WrongKind(P);
    return P->Enum->Name(P->GetOrd(Mutable(Obj)));
}

// Accepts names only. Text holding a number is understood by SetPropValue, not here.
void SetEnumProp(TObject* Obj, const TPropInfo* P, const String& Value) {
    if (P->Kind != tkEnumeration && P->Kind != tkBoolean) WrongKind(P);
    CheckWritable(P);
    const int V = P->Enum->Value(Value);
    if (V < 0) throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(Value));
    P->SetOrd(Obj, V);
}

String GetSetProp(const TObject* Obj, const TPropInfo* P, bool Brackets) {
    if (P->Kind != tkSet) WrongKind(P);
    return SetToString(*P->Enum, static_cast<uint64_t>(P->GetOrd(Mutable(Obj))), Brackets);
}

void SetSetProp(TObject* Obj, const TPropInfo* P, const String& Value) {
    if (P->Kind != tkSet) WrongKind(P);
    CheckWritable(P);
    // No range check is needed, as StringToSet sets only bits that belong to a name.
    P->SetOrd(Obj, static_cast<Int64>(StringToSet(*P->Enum, Value)));
}

long double GetFloatProp(const TObject* Obj, const TPropInfo* P) {
    if (P->Kind != tkFloat) WrongKind(P);
    return P->GetFloat(Mutable(Obj));
}

void SetFloatProp(TObject* Obj, const TPropInfo* P, long double Value) {
    if (P->Kind != tkFloat) WrongKind(P);
    CheckWritable(P);
    P->SetFloat(Obj, Value);
}

String GetStrProp(const TObject* Obj, const TPropInfo* P) {
    if (P->Kind != tkString) WrongKind(P);
    return P->GetStr(Mutable(Obj));
}

void SetStrProp(TObject* Obj, const TPropInfo* P, const String& Value) {
    if (P->Kind != tkString) WrongKind(P);
    CheckWritable(P);
    P->SetStr(Obj, Value);
}

TObject* GetObjectProp(const TObject* Obj, const TPropInfo* P) {
    if (P->Kind != tkClass) WrongKind(P);
    return P->GetObj(Mutable(Obj));
}

void SetObjectProp(TObject* Obj, const TPropInfo* P, TObject* Value) {
    if (P->Kind != tkClass) WrongKind(P);
    CheckWritable(P);
    P->SetObj(Obj, Value);
}

TEventBase GetMethodProp(const TObject* Obj, const TPropInfo* P) {
    if (P->Kind != tkMethod) WrongKind(P);
    return P->GetEventId(Mutable(Obj));
}

// An empty name or a null Instance clears the event. Otherwise the method must be published by the
// class of Instance or an ancestor, and the property is left as it was if the method is not found.
void SetMethodProp(TObject* Obj, const TPropInfo* P, TObject* Instance, const String& MethodName) {
    if (P->Kind != tkMethod) WrongKind(P);
    CheckWritable(P);
    if (MethodName.isEmpty() || !Instance) {
        P->SetEvent(Obj, P->MakeEvent(nullptr, nullptr));
        return;
    }
    const TMethodEntry* E = FindPublishedMethod(Instance->ClassType(), MethodName);
    if (!E)
        throw EPropertyError(
            QStringLiteral("Method %1 not found in %2").arg(MethodName, Instance->ClassName()));
    P->SetEvent(Obj, P->MakeEvent(Instance, E));
}

void SetMethodProp(TObject* Obj, const TPropInfo* P, TObject* Instance, const TMethodEntry* Method) {
    if (P->Kind != tkMethod) WrongKind(P);
    CheckWritable(P);
    // Instance and method are passed on both or not at all: if either is null the event is
    // cleared, so no half-filled event reaches the property.
    P->SetEvent(Obj, P->MakeEvent(Method ? Instance : nullptr, Instance ? Method : nullptr));
}

void CopyMethodProp(TObject* Obj, const TPropInfo* P, const TObject* Source, const TPropInfo* SourceProp) {
    if (P->Kind != tkMethod) WrongKind(P);
    if (SourceProp->Kind != tkMethod) WrongKind(SourceProp);
    CheckWritable(P);
    // The event goes from one property to the other unconverted, so both must have the same type.
    // The comparison is of the types pointed to, not of the pointers.
    if (*P->EventType != *SourceProp->EventType)
        throw EPropertyError(QStringLiteral("Events %1 and %2 have different types").arg(P->Name, SourceProp->Name));
    P->SetEvent(Obj, SourceProp->GetEvent(Mutable(Source)));
}

// The overloads by name differ from those above only in resolving the path first. They pass on O,
// the object at the end of the path: for "Font.Size" that is the font, not Obj.
Int64 GetOrdProp(const TObject* Obj, const String& Name) {
    auto [O, P] = ResolvePropPath(Mutable(Obj), Name);
    return GetOrdProp(O, P);
}
void SetOrdProp(TObject* Obj, const String& Name, Int64 Value) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetOrdProp(O, P, Value);
}
String GetEnumProp(const TObject* Obj, const String& Name) {
    auto [O, P] = ResolvePropPath(Mutable(Obj), Name);
    return GetEnumProp(O, P);
}
void SetEnumProp(TObject* Obj, const String& Name, const String& Value) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetEnumProp(O, P, Value);
}
String GetSetProp(const TObject* Obj, const String& Name, bool Brackets) {
    auto [O, P] = ResolvePropPath(Mutable(Obj), Name);
    return GetSetProp(O, P, Brackets);
}
void SetSetProp(TObject* Obj, const String& Name, const String& Value) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetSetProp(O, P, Value);
}
TObject* GetObjectProp(const TObject* Obj, const String& Name) {
    auto [O, P] = ResolvePropPath(Mutable(Obj), Name);
    return GetObjectProp(O, P);
}
void SetObjectProp(TObject* Obj, const String& Name, TObject* Value) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetObjectProp(O, P, Value);
}
void SetMethodProp(TObject* Obj, const String& Name, TObject* Instance, const String& MethodName) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetMethodProp(O, P, Instance, MethodName);
}

// ---- Values ----

TValue GetPropValue(const TObject* Obj, const TPropInfo* P, bool PreferStrings) {
    TObject* O = Mutable(Obj);
    switch (P->Kind) {
        case tkInteger: return TValue(P->GetOrd(O));
        case tkInt64: return TValue::FromInt64(P->GetOrd(O));
        // A character is returned as a string of length one, the form that SetPropValue accepts
        // back.
        case tkChar: return TValue(String(QChar(static_cast<char16_t>(P->GetOrd(O)))));
        case tkBoolean: return TValue(P->GetOrd(O) != 0);
        case tkEnumeration: {
            const Int64 V = P->GetOrd(O);
            // PreferStrings matters only for enumerations and sets; the other kinds give the same
            // value either way.
            return PreferStrings ? TValue(P->Enum->Name(V)) : TValue(V);
        }
        case tkSet: {
            const Int64 V = P->GetOrd(O);
            return PreferStrings ? TValue(SetToString(*P->Enum, static_cast<uint64_t>(V))) : TValue(V);
        }
        case tkFloat: return TValue(static_cast<double>(P->GetFloat(O)));
        case tkString: return TValue(P->GetStr(O));
        case tkClass: {
            // Only a reference to another component has a value, its name. An object that is part
            // of its holder has none and raises an error.
            if (!P->IsReference) throw EPropertyError(QStringLiteral("Property %1 is an object").arg(P->Name));
            auto* C = dynamic_cast<TComponent*>(P->GetObj(O));
            // A null reference, or an object that is not a component, gives an empty TValue.
            return C ? TValue(C->Name()) : TValue();
        }
        case tkMethod: {
            const String N = P->GetEventId(O).MethodName();
            return N.isEmpty() ? TValue() : TValue(N);
        }
        case tkUnknown: break;
    }
    WrongKind(P);
}

TValue GetPropValue(const TObject* Obj, const String& Name, bool PreferStrings) {
    auto [O, P] = ResolvePropPath(Mutable(Obj), Name);
    return GetPropValue(O, P, PreferStrings);
}

void SetPropValue(TObject* Obj, const TPropInfo* P, const TValue& Value) {
    // Checked once for all kinds, because several branches below call the property's setter
    // directly and not through the checked functions above.
    CheckWritable(P);
    switch (P->Kind) {
        case tkInteger:
        case tkInt64: SetOrdProp(Obj, P, Value.AsInt64()); return;
        case tkChar:
            if (Value.Kind() == TValueKind::String) {
                const String S = Value.AsString();
                // The length is in UTF-16 units, so a character that needs a surrogate pair counts
                // as two and is refused.
                if (S.size() != 1)
                    throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (String) into type (Char)"));
                SetOrdProp(Obj, P, S.at(0).unicode());
            } else {
                SetOrdProp(Obj, P, Value.AsInt64());
            }
            return;
        case tkBoolean: P->SetOrd(Obj, Value.AsBoolean() ? 1 : 0); return;
        case tkEnumeration:
            if (Value.Kind() == TValueKind::String) {
                // Names are tried before numbers. With the names A, B, C, the text "B" sets 1 at
                // once, while "2" matches no name, is read as a number and goes through the range
                // check of SetOrdProp; "7" fails there.
                const int V = P->Enum->Value(Value.AsString());
                if (V >= 0) {
                    P->SetOrd(Obj, V);
                    return;
                }
                Int64 N;
                bool Ok = false;
                N = Value.AsString().trimmed().toLongLong(&Ok);
                if (!Ok) throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(Value.AsString()));
                SetOrdProp(Obj, P, N);
            } else {
                SetOrdProp(Obj, P, Value.AsInt64());
            }
            return;
        case tkSet:
            if (Value.Kind() == TValueKind::String)
                P->SetOrd(Obj, static_cast<Int64>(StringToSet(*P->Enum, Value.AsString())));
            else
                SetOrdProp(Obj, P, Value.AsInt64());
            return;
        case tkFloat: P->SetFloat(Obj, Value.AsDouble()); return;
        case tkString: P->SetStr(Obj, Value.AsString()); return;
        case tkClass: {
            if (!P->IsReference) throw EPropertyError(QStringLiteral("Property %1 is an object").arg(P->Name));
            // A null value or an empty name clears the reference. Any other text must name a
            // component that can be found from the lookup root, or the property stays unchanged
            // and an error is raised.
            if (Value.IsNull() || Value.AsString().isEmpty()) {
                P->SetObj(Obj, nullptr);
                return;
            }
            TComponent* C = FindReferencedComponent(LookupRootOf(Obj), Value.AsString());
            if (!C) throw EPropertyConvertError(QStringLiteral("Component %1 not found").arg(Value.AsString()));
            P->SetObj(Obj, C);
            return;
        }
        case tkMethod:
            // The handler is looked for by name in the class of the form or data module that Obj
            // belongs to, not in that of Obj itself.
            if (Value.IsNull() || Value.AsString().isEmpty())
                SetMethodProp(Obj, P, nullptr, String());
            else
                SetMethodProp(Obj, P, LookupRootOf(Obj), Value.AsString());
            return;
        case tkUnknown: break;
    }
    WrongKind(P);
}

void SetPropValue(TObject* Obj, const String& Name, const TValue& Value) {
    auto [O, P] = ResolvePropPath(Obj, Name);
    SetPropValue(O, P, Value);
}

// ---- Stored and default ----

bool IsStoredProp(const TObject* Obj, const TPropInfo* P) {
    // Only the predicate depends on the object; the other two answers are fixed for the property.
    switch (P->Stored) {
        case TPropInfo::stAlways: return true;
        case TPropInfo::stNever: return false;
        case TPropInfo::stPredicate: return P->StoredFn(Mutable(Obj));
    }
    return true;
}

bool IsDefaultPropValue(const TObject* Obj, const TPropInfo* P) {
    TObject* O = Mutable(Obj);
    switch (P->Kind) {
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        // Without a declared default an ordinal property never counts as default, not even at 0.
        // The other kinds need no declaration: zero, an empty string, a null object or an
        // unassigned event is their default.
        case tkBoolean: return P->HasDefault && P->GetOrd(O) == P->Default;
        case tkFloat: return P->GetFloat(O) == 0;
        case tkString: return P->GetStr(O).isEmpty();
        case tkClass: return P->GetObj(O) == nullptr;
        case tkMethod: return !P->GetEventId(O).Assigned();
        case tkUnknown: break;
    }
    return true;
}

// ---- Integer identifiers ----

namespace {
// The two directions of one integer type's identifiers. Either function may be empty, and the
// lookups then answer false for that direction.
struct TIdentMap {
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};
QHash<QString, TIdentMap>& IdentMaps() {
    // Made on first use, so that static initialisers in other source files can register before
    // this one has been initialised. The map has no lock: registrations must be finished before
    // other threads look anything up.
    static QHash<QString, TIdentMap> Maps;
    return Maps;
}
}  // namespace

void RegisterIntegerConsts(const String& TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent) {
    // Type names are stored in lower case, and both lookups convert theirs in the same way.
    // Registering a type again replaces its earlier functions.
    IdentMaps().insert(TypeName.toLower(), TIdentMap{std::move(IdentToInt), std::move(IntToIdent)});
}

// False means that the type is not registered, that it has no function for this direction, or that
// the function itself declined. In the first two cases Value is left untouched.
bool IdentToInteger(const String& TypeName, const String& Ident, Int64& Value) {
    const auto It = IdentMaps().constFind(TypeName.toLower());
    return It != IdentMaps().cend() && It->ToInt && It->ToInt(Ident, Value);
}

bool IntegerToIdent(const String& TypeName, Int64 Value, String& Ident) {
    const auto It = IdentMaps().constFind(TypeName.toLower());
    return It != IdentMaps().cend() && It->ToIdent && It->ToIdent(Value, Ident);
}
