#pragma once
// A minimal data-access layer for the data-aware bar items: an in-memory data set with named fields
// and a current record, a data source that publishes it, and data links that watch a source.
#include "platform/controls/StdCtrls.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Set.h"

#include <QVariant>

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;

class TField {
public:
    TField(TDataSet* DataSet, const String& FieldName, int Index) : FDataSet(DataSet), FFieldName(FieldName), FIndex(Index) {}
    const String& FieldName() const { return FFieldName; }
    int Index() const { return FIndex; }
    // The current record's value (an invalid QVariant, the null, without a record).
    QVariant Value() const;
    String DisplayText() const { return Value().toString(); }
    Integer DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(Integer Value) { FDisplayWidth = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }

private:
    TDataSet* FDataSet;
    String FFieldName;
    int FIndex;
    Integer FDisplayWidth = 10;
    TAlignment FAlignment = taLeftJustify;
};

ENUM(TLocateOption, loCaseInsensitive, loPartialKey)
using TLocateOptions = TSet<TLocateOption>;

class TDataSet : public TComponent {
    DECLARE_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* Owner);
    ~TDataSet() override;
    // Fields are defined while the set is closed.
    TField* AddField(const String& Name);
    void AppendRecord(const std::vector<QVariant>& Values);
    int FieldCount() const { return int(FFields.size()); }
    TField* Fields(int Index) const;
    TField* FindField(const String& Name) const;  // case-insensitive; nullptr when none
    TField* FieldByName(const String& Name) const;  // raises when none
    // The fields named in a ';'-separated list; raises for an unknown name.
    void GetFieldList(std::vector<TField*>& List, const String& FieldNames) const;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    int RecordCount() const { return int(FRows.size()); }
    int RecNo() const { return FRecNo; }  // 0-based; -1 when empty or closed
    void SetRecNo(int Value);
    void First() { SetRecNo(0); }
    void Last() { SetRecNo(RecordCount() - 1); }
    int MoveBy(int Distance);  // the distance actually moved
    bool Bof() const { return FRecNo <= 0; }
    bool Eof() const { return FRecNo >= RecordCount() - 1; }
    bool Locate(const String& KeyFields, const QVariant& KeyValue, TLocateOptions Options);
    QVariant FieldValue(int Record, int Field) const;
    // Tells every link the records changed (after edits made in code).
    void Refresh();

private:
    friend class TDataSource;
    enum class TEvent { ActiveChanged, LayoutChanged, DataSetChanged, DataSetScrolled };
    void Notify(TEvent E);
    std::vector<std::unique_ptr<TField>> FFields;
    std::vector<std::vector<QVariant>> FRows;
    std::vector<TDataSource*> FSources;
    bool FActive = false;
    int FRecNo = -1;
};

class TDataLink;

class TDataSource : public TComponent {
    DECLARE_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* Owner) : TComponent(Owner) {}
    ~TDataSource() override;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    std::vector<TDataLink*> FLinks;
    TDataSet* FDataSet = nullptr;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const { return DataSet() && DataSet()->Active(); }
    // Rows the watcher shows at once (the list window's visible rows).
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value) { FBufferCount = Value < 1 ? 1 : Value; }

protected:
    friend class TDataSet;
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void LayoutChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled() {}

private:
    TDataSource* FDataSource = nullptr;
    int FBufferCount = 1;
};
