/*
 * Implements records: ordered sets of fields that show, check, store and compare the data of one
 * linked object at a time. The base class does its work through GetFieldCount, GetField and the
 * link, so a record holding its own fields and a group that strings several records together share
 * the same streaming, registry and comparison code. Reading another object's values means linking
 * it for a moment and then putting the previous link back. Fields, consumers and grouped records
 * are held as plain pointers, and free notifications remove them from the lists when they are
 * destroyed elsewhere.
 */
#include "components/Records.h"

#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/Collation.h"
#include "platform/core/Streams.h"

#include <algorithm>

// ---- TCustomQVDBRecord ----

IMPLEMENT_CLASS(TCustomQVDBRecord, TComponent)

TCustomQVDBRecord::~TCustomQVDBRecord() {
    StoreLink(nullptr);
    // Each consumer leaves the list before it is told, so a consumer that calls RemoveConsumer
    // from RecordDropped finds nothing to remove and the loop still ends.
    while (!FConsumers.empty()) {
        TComponent* C = FConsumers.back();
        FConsumers.pop_back();
        C->RemoveFreeNotification(this);
        if (auto* Consumer = dynamic_cast<TRecordConsumer*>(C)) Consumer->RecordDropped(this);
    }
}

void TCustomQVDBRecord::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) std::erase(FConsumers, AComponent);
}

void TCustomQVDBRecord::StoreLink(TObject* Object) {
    // MoveLink needs both the old and the new object, so it runs before FLinkObject is
    // overwritten.
    MoveLink(this, FLinkObject, Object);
    FLinkObject = Object;
}

void TCustomQVDBRecord::LinkedObjectFreed(TObject* Object) {
    // A notice about an object that is no longer the linked one must not clear the present link.
    if (FLinkObject == Object) FLinkObject = nullptr;
}

// Linking the same object again does nothing, not even the event. Linking null fires OnLinkObject
// but leaves the controls as they are.
void TCustomQVDBRecord::SetLinkObject(TObject* Object) {
    if (Object == FLinkObject) return;
    StoreLink(Object);
    OnLinkObject(this);
    if (Object) UpdateControls();
}

// Unlike SetLinkObject, this fires OnLinkObject even when the object is unchanged, and it never
// updates the controls.
void TCustomQVDBRecord::SetLinkObjectSilent(TObject* Object) {
    StoreLink(Object);
    OnLinkObject(this);
}

// Adding a component twice keeps one entry and returns its existing index, so a single
// RemoveConsumer undoes it.
Integer TCustomQVDBRecord::AddConsumer(TComponent* Component) {
    auto It = std::find(FConsumers.begin(), FConsumers.end(), Component);
    if (It != FConsumers.end()) return Integer(It - FConsumers.begin());
    FConsumers.push_back(Component);
    Component->FreeNotification(this);
    return Integer(FConsumers.size()) - 1;
}

// Returns the index the component had, or -1 if it was not listed. Consumers after it move down by
// one.
Integer TCustomQVDBRecord::RemoveConsumer(TComponent* Component) {
    auto It = std::find(FConsumers.begin(), FConsumers.end(), Component);
    if (It == FConsumers.end()) return -1;
    const Integer Index = Integer(It - FConsumers.begin());
    FConsumers.erase(It);
    Component->RemoveFreeNotification(this);
    return Index;
}

// Linear search by AnsiSameText, so case is ignored and the first match in field order wins.
TCustomQVField* TCustomQVDBRecord::FindField(const String& Name) const {
    const Integer N = GetFieldCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomQVField* F = GetField(I);
        if (F && AnsiSameText(F->Name(), Name)) return F;
    }
    return nullptr;
}

Integer TCustomQVDBRecord::IndexOfField(TCustomQVField* Field) const {
    const Integer N = GetFieldCount();
    for (Integer I = 0; I < N; ++I)
        if (GetField(I) == Field) return I;
    return -1;
}

void TCustomQVDBRecord::UpdateControls() {
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I)) F->UpdateControls(false);
}

// Stops at the first field that fails, so the fields after it are not checked.
bool TCustomQVDBRecord::CheckControls(bool ShowMessage) {
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I); F && !F->CheckControls(ShowMessage)) return false;
    return true;
}

void TCustomQVDBRecord::SetFieldData() {
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I)) F->SetFieldData();
}

void TCustomQVDBRecord::RecalcFormulas() {
    for (Integer I = 0; I < GetFieldCount(); ++I) {
        auto* F = dynamic_cast<TQVFormulaField*>(GetField(I));
        if (!F || !IsNumericFieldKind(F->FieldKind()) || !F->FormulaEnabled()) continue;
        // A blank formula is no formula: the value stays.
        const String Text = F->Formula();
        if (!IsBlank(Text)) F->CalcFormula(Text);
    }
}

void TCustomQVDBRecord::SetReadOnly(bool Value) {
    for (Integer I = 0; I < GetFieldCount(); ++I) {
        TCustomQVField* F = GetField(I);
        // Calculated fields keep their own read-only state whatever Value is.
        if (F && F->FieldKind() != fkCalculated) F->FReadOnly = Value;
    }
}

namespace {
// Throws before a read or seek would pass the end of the stream. With no underlying stream there
// is nothing to measure and the check passes.
void NeedBytes(TObjectStream& Stream, int64_t Count) {
    TStream* S = Stream.Stream();
    if (S && S->Size() - S->Position() < Count) throw EReadError(QStringLiteral("Record stream ends early"));
}

String ReadName(TObjectStream& Stream) {
    NeedBytes(Stream, 2);
    // The cast to Word keeps lengths above 32767 from turning negative.
    const Word Length = Word(Stream.ReadSmallInt());
    NeedBytes(Stream, Length);
    // Steps back over the length, because ReadString reads it again. For a 5-byte name, 2 and then
    // 5 bytes are checked, and ReadString starts at the length.
    Stream.SetPosition(Stream.GetPosition() - 2);
    return Stream.ReadString();
}

// Skips a value: its tag and exactly the payload that tag has.
void SkipValue(TObjectStream& Stream) {
    NeedBytes(Stream, 1);
    const Byte Tag = Stream.ReadByte();
    int64_t Size = 0;
    switch (Tag) {
        case 1: {
            // Tag 1 carries its own 16-bit length; the other tags have a fixed size, and an
            // unlisted tag counts as having no payload.
            NeedBytes(Stream, 2);
            Size = Word(Stream.ReadSmallInt());
            break;
        }
        case 3:
        case 8:
        case 9:
        case 11: Size = 4; break;
        case 4: Size = 2; break;
        case 5:
        case 6:
        case 12: Size = 1; break;
        case 7: Size = 8; break;
        default: Size = 0; break;
    }
    NeedBytes(Stream, Size);
    Stream.SetPosition(Stream.GetPosition() + Size);
}
}  // namespace

// Reads a count, then that many pairs of name and value. Values are matched by name, so a stream
// written with another field order or with unknown fields still loads.
void TCustomQVDBRecord::LoadFromStream(TObjectStream& Stream) {
    NeedBytes(Stream, 4);
    const Integer Count = Stream.ReadInteger();
    for (Integer I = 0; I < Count; ++I) {
        const String Name = ReadName(Stream);
        TCustomQVField* Target = nullptr;
        // Tries the field at the same position first, which avoids a search when the order has not
        // changed.
        if (I < GetFieldCount()) {
            TCustomQVField* F = GetField(I);
            if (F && F->Name() == Name) Target = F;
        }
        if (!Target) Target = FindField(Name);
        // The value must be consumed either way, or the next name would be read from the middle of
        // it.
        if (Target && Target->StoreEnabled()) Target->LoadValueFromStream(Stream);
        else SkipValue(Stream);
    }
}

void TCustomQVDBRecord::SaveToStream(TObjectStream& Stream) {
    // The count precedes the fields in the stream, so they are counted first. Both loops must use
    // the same condition, or the count would not match what follows.
    Integer Count = 0;
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I); F && F->StoreEnabled()) ++Count;
    Stream.WriteInteger(Count);
    for (Integer I = 0; I < GetFieldCount(); ++I) {
        TCustomQVField* F = GetField(I);
        if (!F || !F->StoreEnabled()) continue;
        Stream.WriteString(F->Name());
        F->SaveValueToStream(Stream);
    }
}

// Path "A\B" and a record named "R" give "A\B\R"; a blank path gives just "R".
String TCustomQVDBRecord::RecordSection(const String& Path) const {
    return IsBlank(Path) ? Name() : Path + QLatin1Char('\\') + Name();
}

void TCustomQVDBRecord::LoadFromRegistry(const String& Path, Byte Store) {
    const String Section = RecordSection(Path);
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I); F && F->StoreEnabled()) F->LoadFromRegistry(Section, Store);
}

void TCustomQVDBRecord::SaveToRegistry(const String& Path, Byte Store) {
    const String Section = RecordSection(Path);
    for (Integer I = 0; I < GetFieldCount(); ++I)
        if (TCustomQVField* F = GetField(I); F && F->StoreEnabled()) F->SaveToRegistry(Section, Store);
}

// Object stays linked after the load. Only the link is stored: OnLinkObject does not fire and the
// controls are not updated by the linking.
void TCustomQVDBRecord::LoadObjectFromRegistry(TObject* Object, const String& Path, Byte Store) {
    StoreLink(Object);
    LoadFromRegistry(Path, Store);
}

void TCustomQVDBRecord::SaveObjectToRegistry(TObject* Object, const String& Path, Byte Store) {
    StoreLink(Object);
    SaveToRegistry(Path, Store);
}

void TCustomQVDBRecord::LoadComponentFromRegistry(TComponent* Component, Byte Store) {
    // A null component gives an empty path, so the section is the record's own name.
    LoadObjectFromRegistry(Component, Component ? Component->Name() : String(), Store);
}

void TCustomQVDBRecord::SaveComponentToRegistry(TComponent* Component, Byte Store) {
    SaveObjectToRegistry(Component, Component ? Component->Name() : String(), Store);
}

namespace {
// A record linked to another object for a read, its own link given back after.
struct TLinkedFor {
    TCustomQVDBRecord* R;
    TObject* Saved;
    // Links silently, so the controls don't flicker through the objects being read, though
    // OnLinkObject fires on linking and again on restoring.
    TLinkedFor(TCustomQVDBRecord* AR, TObject* A) : R(AR), Saved(AR->LinkObject()) { R->SetLinkObjectSilent(A); }
    ~TLinkedFor() { R->SetLinkObjectSilent(Saved); }
};
}  // namespace

// Returns 1, 0 or -1; an index out of range or a missing field makes the objects equal.
Integer TCustomQVDBRecord::CompareObjects(TObject* A, TObject* B, Integer Index) {
    if (Index < 0 || Index >= GetFieldCount()) return 0;
    TCustomQVField* F = GetField(Index);
    if (!F) return 0;
    if (IsNumericFieldKind(F->FieldKind())) {
        const double VA = SortValueOf(A, Index).Number, VB = SortValueOf(B, Index).Number;
        return VA > VB ? 1 : VA < VB ? -1 : 0;
    }
    const String TA = FieldTextOf(F, A), TB = FieldTextOf(F, B);
    Integer R;
    // With LenCompare the shorter text comes first: "9" sorts before "10" because 1 < 2, whereas
    // comparing characters would put "10" first. Texts of equal length go on to AnsiCompareStr.
    if (F->LenCompare() && TA.size() != TB.size()) R = TA.size() > TB.size() ? 1 : -1;
    else R = AnsiCompareStr(TA, TB);
    return R > 0 ? 1 : R < 0 ? -1 : 0;
}

String TCustomQVDBRecord::FieldTextOf(TCustomQVField* F, TObject* A) {
    // The text is built before Linked is destroyed, so it is read while A is still linked.
    TLinkedFor Linked(this, A);
    return F->Text();
}

// Gives a sort key that can be kept and compared without linking the object again.
TCustomQVDBRecord::TSortValue TCustomQVDBRecord::SortValueOf(TObject* A, Integer Index) {
    TSortValue V;
    TCustomQVField* F = Index >= 0 && Index < GetFieldCount() ? GetField(Index) : nullptr;
    if (!F) return V;
    if (IsNumericFieldKind(F->FieldKind())) {
        TLinkedFor Linked(this, A);
        V.Kind = TSortValue::skvNumber;
        const TValue Value = F->GetAsVariant();
        try {
            V.Number = Value.IsNull() ? EmptyFloat : Value.AsDouble();
        } catch (const EVariantError&) {
            // A value that can't be converted to a number sorts like a null one instead of
            // breaking off the sort.
            V.Number = EmptyFloat;
        }
        return V;
    }
    // Ordering by length first can't be expressed by a plain text key, so the kind keeps its
    // initial value.
    if (F->LenCompare()) return V;
    V.Kind = TSortValue::skvText;
    V.Text = FieldTextOf(F, A);
    return V;
}

// ---- TQVDBRecord ----

BEGIN_CLASS(TQVDBRecord, TCustomQVDBRecord)
    EVENT("OnLinkObject", &TQVDBRecord::OnLinkObject)
END_CLASS

TQVDBRecord::~TQVDBRecord() { ClearFields(); }

TCustomQVField* TQVDBRecord::GetField(Integer Index) const {
    if (Index < 0 || Index >= GetFieldCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FFields[std::size_t(Index)];
}

void TQVDBRecord::AssignField(Integer Index, TCustomQVField* Source) { GetField(Index)->Assign(Source); }

namespace {
// Decides which names go into the index; other names are left to the base class's linear search.
bool IsAsciiName(QStringView S) {
    for (QChar C : S)
        if (C.unicode() >= 0x80) return false;
    return true;
}
}  // namespace

TCustomQVField* TQVDBRecord::FindField(const String& Name) const {
    if (!IsAsciiName(Name)) return TCustomQVDBRecord::FindField(Name);
    if (FIndexStale) {
        FAsciiIndex.clear();
        // The index is rebuilt only when a lookup needs it. emplace does not replace an entry, so
        // the first field of a given name wins, as in the linear search.
        for (TCustomQVField* F : FFields)
            if (IsAsciiName(F->Name())) FAsciiIndex.emplace(F->Name(), F);
        FIndexStale = false;
    }
    const auto It = FAsciiIndex.find(QStringView(Name));
    return It == FAsciiIndex.end() ? nullptr : It->second;
}

// A null or already attached field is ignored silently; a different field with a name already in
// use is reported and stays unattached.
void TQVDBRecord::AttachField(TCustomQVField* Field) {
    if (!Field || std::find(FFields.begin(), FFields.end(), Field) != FFields.end()) return;
    if (FindField(Field->Name())) {
        ShowErrorFmt(msgFieldAttached, {Field->Name()});
        return;
    }
    FFields.push_back(Field);
    // A stale index needs no entry here, since the next rebuild picks the field up from FFields.
    if (!FIndexStale && IsAsciiName(Field->Name())) FAsciiIndex.emplace(Field->Name(), Field);
    Field->FRecord = this;
    Field->FreeNotification(this);
}

void TQVDBRecord::DetachField(TCustomQVField* Field) {
    auto It = std::find(FFields.begin(), FFields.end(), Field);
    if (It == FFields.end()) return;
    FFields.erase(It);
    // Only marks the index; FindField rebuilds it, so detaching many fields in a row costs no
    // rebuilds.
    FIndexStale = true;
    Field->FRecord = nullptr;
    Field->RemoveFreeNotification(this);
}

// The record frees its attached fields, whoever their owner is. Each is detached first, so its
// destruction no longer concerns this record.
void TQVDBRecord::ClearFields() {
    while (!FFields.empty()) {
        TCustomQVField* F = FFields.back();
        DetachField(F);
        FreeObject(F);
    }
}

void TQVDBRecord::GetChildren(TGetChildProc Proc, TComponent* Root) {
    // Passes on only fields owned by Root; attached fields with another owner are left out.
    for (TCustomQVField* F : FFields)
        if (F->Owner() == Root) Proc(F);
}

void TQVDBRecord::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto It = std::find(FFields.begin(), FFields.end(), AComponent);
    if (It != FFields.end()) {
        (*It)->FRecord = nullptr;
        FFields.erase(It);
        FIndexStale = true;
    }
}

// ---- TQVDBRecordsGroup ----

BEGIN_CLASS(TQVDBRecordsGroup, TCustomQVDBRecord)
    EVENT("OnLinkObject", &TQVDBRecordsGroup::OnLinkObject)
END_CLASS

TQVDBRecordsGroup::~TQVDBRecordsGroup() { Clear(); }

Integer TQVDBRecordsGroup::GetFieldCount() const {
    Integer N = 0;
    for (TCustomQVDBRecord* R : FRecords) N += R->GetFieldCount();
    return N;
}

// Numbers the fields of all records in sequence. With records of 3 and 2 fields, index 4 becomes 4
// - 3 = 1, the second field of the second record.
TCustomQVField* TQVDBRecordsGroup::GetField(Integer Index) const {
    for (TCustomQVDBRecord* R : FRecords) {
        const Integer N = R->GetFieldCount();
        if (Index < N) return R->GetField(Index);
        Index -= N;
    }
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TQVDBRecordsGroup::AssignField(Integer Index, TCustomQVField* Source) { GetField(Index)->Assign(Source); }

void TQVDBRecordsGroup::SetLinkObject(TObject* Object) {
    // Each record stores the link and fires its own OnLinkObject; the group's event is not fired
    // here.
    for (TCustomQVDBRecord* R : FRecords) R->SetLinkObject(Object);
}

void TQVDBRecordsGroup::SetLinkObjectSilent(TObject* Object) {
    for (TCustomQVDBRecord* R : FRecords) R->SetLinkObjectSilent(Object);
}

void TQVDBRecordsGroup::AddRecord(TCustomQVDBRecord* Record) {
    if (!Record) return;
    FRecords.push_back(Record);
    Record->FreeNotification(this);
}

// The group does not own its records: it stops listening to them and forgets them, but frees none.
void TQVDBRecordsGroup::Clear() {
    for (TCustomQVDBRecord* R : FRecords) R->RemoveFreeNotification(this);
    FRecords.clear();
}

void TQVDBRecordsGroup::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) std::erase(FRecords, AComponent);
}
