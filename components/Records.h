#pragma once
// Records: non-visual components that group typed fields (Fields.h) and link them to one object at a
// time. Every property field of a record reads and writes the published property of the linked object
// that it names; every control bound to a field shows and edits it.
//
// A record validates all its controls (CheckControls), writes them back (SetFieldData), evaluates its
// formula fields again (RecalcFormulas), and saves and loads its field values:
//   - record streams: Int32 count, then per stored field its Name (object-stream string), a tag byte
//     (the field kind of the value) and the payload;
//   - the registry: below Path\RecordName\FieldName, value "F" (text or formula) and "V" (typed value).
// Fields are matched back by name, so streams stay readable when fields are added, removed or moved.
#include "components/Fields.h"
#include "platform/core/NameHash.h"

#include <functional>
#include <unordered_map>
#include <vector>

class TCustomQVDBRecord;
using TQVDBRecordNotifyEvent = TEvent<void(TCustomQVDBRecord* Sender)>;

// The linked object is held as a link (TLinkHolder): freed by its owner while linked, it is linked no
// more (nothing is refreshed or fired then), so a shared record never reads an object that went.
class TCustomQVDBRecord : public TComponent, public TLinkHolder {
    DECLARE_CLASS(TCustomQVDBRecord, TComponent)
public:
    explicit TCustomQVDBRecord(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomQVDBRecord() override;

    virtual TCustomQVField* GetField(Integer Index) const = 0;
    virtual Integer GetFieldCount() const = 0;
    virtual void AssignField(Integer Index, TCustomQVField* Source) = 0;
    // Nothing for the current object; otherwise stores it, fires OnLinkObject and, for an object,
    // refreshes the controls.
    virtual void SetLinkObject(TObject* Object);
    // Stores Object (also when unchanged) and fires OnLinkObject; no refresh.
    virtual void SetLinkObjectSilent(TObject* Object);
    // Appends a consumer unless present; answers its index.
    virtual Integer AddConsumer(TComponent* Component);
    virtual Integer RemoveConsumer(TComponent* Component);

    TObject* LinkObject() const { return FLinkObject; }
    const std::vector<TComponent*>& Consumers() const { return FConsumers; }

    // The first field whose Name equals Name ignoring case (AnsiSameText); nil when none.
    virtual TCustomQVField* FindField(const String& Name) const;
    Integer IndexOfField(TCustomQVField* Field) const;
    void UpdateControls();
    // False at the first field with an invalid control (the rest are not checked).
    bool CheckControls(bool ShowMessage);
    void SetFieldData();
    // Every numeric field with its formula enabled evaluates its formula again.
    void RecalcFormulas();
    // ReadOnly of every field but calculated ones.
    void SetReadOnly(bool Value);

    // The record stream. Loading raises EObjectStream when the data ends early; fields read before
    // keep their new values.
    void LoadFromStream(TObjectStream& Stream);
    void SaveToStream(TObjectStream& Stream);
    void LoadFromRegistry(const String& Path, Byte Store);
    void SaveToRegistry(const String& Path, Byte Store);
    // LinkObject set to Object directly (no OnLinkObject, no refresh), then the registry operation.
    void LoadObjectFromRegistry(TObject* Object, const String& Path, Byte Store);
    void SaveObjectToRegistry(TObject* Object, const String& Path, Byte Store);
    // The same with Path = the component's Name.
    void LoadComponentFromRegistry(TComponent* Component, Byte Store);
    void SaveComponentToRegistry(TComponent* Component, Byte Store);
    // Sort key of record-bound tables: A against B by field Index (-1, 0, 1). LinkObject is restored.
    Integer CompareObjects(TObject* A, TObject* B, Integer Index);
    // What CompareObjects compares for one object: its number (empty values as EmptyFloat), its text
    // (character order), or nothing to make a key of (no such field, or texts compared by length first).
    struct TSortValue {
        enum TKind { skvNone, skvText, skvNumber } Kind = skvNone;
        String Text;
        double Number = 0;
    };
    TSortValue SortValueOf(TObject* A, Integer Index);
    // The registry section of the record below Path.
    String RecordSection(const String& Path) const;

    TQVDBRecordNotifyEvent OnLinkObject;

    void LinkedObjectFreed(TObject* Object) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Every change of FLinkObject goes through here (the link registered).
    void StoreLink(TObject* Object);
    TObject* FLinkObject = nullptr;

private:
    // F's text with A linked for the call (LinkObject restored).
    String FieldTextOf(TCustomQVField* F, TObject* A);
    std::vector<TComponent*> FConsumers;
};

class TQVDBRecord : public TCustomQVDBRecord {
    DECLARE_CLASS(TQVDBRecord, TCustomQVDBRecord)
public:
    explicit TQVDBRecord(TComponent* AOwner) : TCustomQVDBRecord(AOwner) {}
    ~TQVDBRecord() override;

    TCustomQVField* GetField(Integer Index) const override;
    Integer GetFieldCount() const override { return Integer(FFields.size()); }
    // Hands Source to the field's own Assign.
    void AssignField(Integer Index, TCustomQVField* Source) override;

    // Box 10067 and nothing else when a field of that name is attached already.
    void AttachField(TCustomQVField* Field);
    void DetachField(TCustomQVField* Field);
    // Frees every field, last first.
    void ClearFields();
    TCustomQVField* FindField(const String& Name) const override;

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TQVField0;
    // An attached field took another name.
    void FieldRenamed() { FIndexStale = true; }

    std::vector<TCustomQVField*> FFields;
    // The first field of each ASCII name, found ignoring case: an ASCII name is the same text only as
    // another ASCII name, so other names are still compared one by one. Rebuilt when a field leaves or
    // is renamed.
    mutable std::unordered_map<QString, TCustomQVField*, TNameHash, TNameEqual> FAsciiIndex;
    mutable bool FIndexStale = false;
};

// The fields of several records in sequence.
class TQVDBRecordsGroup : public TCustomQVDBRecord {
    DECLARE_CLASS(TQVDBRecordsGroup, TCustomQVDBRecord)
public:
    explicit TQVDBRecordsGroup(TComponent* AOwner) : TCustomQVDBRecord(AOwner) {}
    ~TQVDBRecordsGroup() override;

    // Index must be below GetFieldCount (EListError otherwise).
    TCustomQVField* GetField(Integer Index) const override;
    Integer GetFieldCount() const override;
    void AssignField(Integer Index, TCustomQVField* Source) override;
    // Every record of the group links the object.
    void SetLinkObject(TObject* Object) override;
    void SetLinkObjectSilent(TObject* Object) override;

    void AddRecord(TCustomQVDBRecord* Record);
    // Removes every record without freeing it.
    void Clear();
    Integer RecordCount() const { return Integer(FRecords.size()); }
    TCustomQVDBRecord* Records(Integer Index) const { return FRecords.at(std::size_t(Index)); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::vector<TCustomQVDBRecord*> FRecords;
};
