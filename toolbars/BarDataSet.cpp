/*
 * Keeps records in memory and passes news of changes along a chain, from a data set to its sources
 * and from a source to its links. Opening, closing and scrolling a set end in TDataSet::Notify,
 * which calls the matching virtual method of the links. Sources and links are registered as plain
 * pointers and are not owned, so the destructors here undo the registrations. A field stores no
 * value but reads the set's current record, which is why state is changed before the links are
 * told.
 */
#include "BarDataSet.h"

#include "platform/core/SysUtils.h"

#include <algorithm>

QVariant TField::Value() const {
    const int R = FDataSet->RecNo();
    return R < 0 ? QVariant() : FDataSet->FieldValue(R, FIndex);
}

BEGIN_CLASS(TDataSet, TComponent)
END_CLASS

TDataSet::TDataSet(TComponent* Owner) : TComponent(Owner) {}

TDataSet::~TDataSet() {
    // Walks a copy, because SetDataSet(nullptr) erases the source from FSources during the loop.
    for (TDataSource* S : std::vector<TDataSource*>(FSources)) S->SetDataSet(nullptr);
}

TField* TDataSet::AddField(const String& Name) {
    if (FActive) throw Exception(QStringLiteral("Cannot add a field to an open data set"));
    if (FindField(Name)) throw Exception(QStringLiteral("Duplicate field name '%1'").arg(Name));
    // The index is taken before the field is added, so it equals the field's position in FFields
    // and the column in a row.
    FFields.push_back(std::make_unique<TField>(this, Name, FieldCount()));
    // Rows kept from before get an invalid value in the new column; FieldValue relies on rows
    // being as long as FFields.
    for (auto& Row : FRows) Row.resize(FFields.size());
    return FFields.back().get();
}

void TDataSet::AppendRecord(const std::vector<QVariant>& Values) {
    std::vector<QVariant> Row(Values);
    // With three fields, two values leave the third invalid, and a fourth value is dropped.
    Row.resize(FFields.size());
    FRows.push_back(std::move(Row));
    // The first record of an open, empty set becomes the current one.
    if (FActive && FRecNo < 0) FRecNo = 0;
    if (FActive) Notify(TEvent::DataSetChanged);
}

TField* TDataSet::Fields(int Index) const {
    return Index >= 0 && Index < FieldCount() ? FFields[std::size_t(Index)].get() : nullptr;
}

TField* TDataSet::FindField(const String& Name) const {
    for (const auto& F : FFields)
        if (F->FieldName().compare(Name, Qt::CaseInsensitive) == 0) return F.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const String& Name) const {
    TField* F = FindField(Name);
    if (!F) throw Exception(QStringLiteral("Field '%1' not found").arg(Name));
    return F;
}

void TDataSet::GetFieldList(std::vector<TField*>& List, const String& FieldNames) const {
    List.clear();
    // Spaces around a name and empty parts are ignored, so "ID;; Name" gives two fields.
    for (const QString& N : FieldNames.split(u';', Qt::SkipEmptyParts)) List.push_back(FieldByName(N.trimmed()));
}

void TDataSet::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    // Set before Notify, so links already read the new current record, or none after closing.
    FRecNo = Value && !FRows.empty() ? 0 : -1;
    Notify(TEvent::ActiveChanged);
}

void TDataSet::SetRecNo(int Value) {
    if (!FActive || FRows.empty()) return;
    Value = std::clamp(Value, 0, RecordCount() - 1);
    if (Value == FRecNo) return;
    FRecNo = Value;
    Notify(TEvent::DataSetScrolled);
}

int TDataSet::MoveBy(int Distance) {
    const int Old = FRecNo;
    SetRecNo(FRecNo + Distance);
    // At record 1 of 3, a distance of 5 is clamped to record 2 and the answer is 1.
    return FRecNo - Old;
}

QVariant TDataSet::FieldValue(int Record, int Field) const {
    if (Record < 0 || Record >= RecordCount() || Field < 0 || Field >= FieldCount()) return QVariant();
    return FRows[std::size_t(Record)][std::size_t(Field)];
}

bool TDataSet::Locate(const String& KeyFields, const QVariant& KeyValue, TLocateOptions Options) {
    if (!FActive) return false;
    std::vector<TField*> Keys;
    GetFieldList(Keys, KeyFields);
    // The list may hold several names, but the search compares a single column.
    if (Keys.size() != 1) throw Exception(QStringLiteral("Locate needs one key field"));
    const int F = Keys[0]->Index();
    const Qt::CaseSensitivity Cs = Options.Contains(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int R = 0; R < RecordCount(); ++R) {
        const QVariant& V = FRows[std::size_t(R)][std::size_t(F)];
        bool Match;
        // Either option switches to comparing text, so with loPartialKey the key 12 finds 120.
        if (Options.Contains(loPartialKey) || Options.Contains(loCaseInsensitive)) {
            const String S = V.toString(), K = KeyValue.toString();
            Match = Options.Contains(loPartialKey) ? S.startsWith(K, Cs) : S.compare(K, Cs) == 0;
        } else {
            // A null value or a null key matches nothing here.
            Match = V.isValid() && KeyValue.isValid() && V == KeyValue;
        }
        if (Match) {
            // A match on the current record returns True without a scroll event; with no match the
            // current record stays.
            SetRecNo(R);
            return true;
        }
    }
    return false;
}

void TDataSet::Refresh() { Notify(TEvent::DataSetChanged); }

void TDataSet::Notify(TEvent E) {
    // Both loops walk copies, so a callback may attach or detach sources and links without
    // upsetting the iteration.
    for (TDataSource* S : std::vector<TDataSource*>(FSources))
        for (TDataLink* L : std::vector<TDataLink*>(S->FLinks)) {
            switch (E) {
            case TEvent::ActiveChanged: L->ActiveChanged(); break;
            case TEvent::LayoutChanged: L->LayoutChanged(); break;
            case TEvent::DataSetChanged: L->DataSetChanged(); break;
            case TEvent::DataSetScrolled: L->DataSetScrolled(); break;
            }
        }
}

BEGIN_CLASS(TDataSource, TComponent)
    PROPERTY("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet)
END_CLASS

TDataSource::~TDataSource() {
    // Leaves the set first, then releases the links, which would otherwise keep a pointer to this
    // source.
    SetDataSet(nullptr);
    for (TDataLink* L : std::vector<TDataLink*>(FLinks)) L->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        std::erase(FDataSet->FSources, this);
        FDataSet->RemoveFreeNotification(this);
    }
    FDataSet = Value;
    if (FDataSet) {
        FDataSet->FSources.push_back(this);
        FDataSet->FreeNotification(this);
    }
    // Sent after the switch, so links asking for DataSet() get the new one, even if it is closed.
    for (TDataLink* L : std::vector<TDataLink*>(FLinks)) L->ActiveChanged();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

// An override of ActiveChanged is not reached from here, since the derived part is already
// destroyed.
TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) std::erase(FDataSource->FLinks, this);
    FDataSource = Value;
    if (FDataSource) FDataSource->FLinks.push_back(this);
    ActiveChanged();
}
