#pragma once
// TStrings, the class library's abstract list of strings with an object per string, and TStringList,
// its standard implementation (sorted or not, with duplicates rules and owned objects).
//
// Strings compare through the Polish collation (AnsiCompareText, or AnsiCompareStr for a case-sensitive
// TStringList). Text in files and streams is Windows-1250, one line per string, lines ending in CR LF.
//
// In a form resource a TStrings property stores its lines as the custom property "Strings":
//     Items.Strings = ('one' 'two')
#include "Event.h"
#include "Persistent.h"

#include <QStringList>

#include <functional>
#include <vector>

class TStream;

class TStrings : public TPersistent {
    DECLARE_CLASS(TStrings, TPersistent)
public:
    TStrings() = default;
    ~TStrings() override = default;

    // Appends; returns the index (a sorted list answers where the string went).
    virtual Integer Add(const String& S);
    virtual Integer AddObject(const String& S, TObject* AObject);
    void Append(const String& S) { Add(S); }
    // Adds every string of Strings with its object.
    virtual void AddStrings(TStrings* Strings);
    void AddStrings(const QStringList& Strings);
    // From another TStrings: its strings and objects replace these. Other sources go to TPersistent.
    void Assign(TPersistent* Source) override;

    // Changes inside a BeginUpdate / EndUpdate pair announce themselves once, when the pair begins
    // (OnChanging) and ends (OnChange). Pairs nest.
    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    virtual void Clear() = 0;
    virtual void Delete(Integer Index) = 0;
    virtual void Insert(Integer Index, const String& S) = 0;
    virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
    virtual void Exchange(Integer Index1, Integer Index2);
    // Takes the string (and its object) at CurIndex out and inserts it at NewIndex.
    virtual void Move(Integer CurIndex, Integer NewIndex);

    // Same strings in the same order, compared exactly; objects are not compared.
    bool Equals(const TStrings* Strings) const;
    // Index of the first string equal to S (CompareStrings), -1 when none.
    virtual Integer IndexOf(const String& S) const;
    // Index of the first "Name=Value" string whose name is Name (CompareStrings), -1 when none.
    virtual Integer IndexOfName(const String& Name) const;
    virtual Integer IndexOfObject(TObject* AObject) const;

    // Windows-1250 text; any line end is read, CR LF is written.
    virtual void LoadFromFile(const String& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const String& FileName) const;
    virtual void SaveToStream(TStream* Stream) const;

    Integer Count() const { return GetCount(); }
    String Strings(Integer Index) const { return Get(Index); }
    void SetStrings(Integer Index, const String& S) { Put(Index, S); }
    String operator[](Integer Index) const { return Get(Index); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }
    void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

    // "Name=Value" strings (NameValueSeparator, '=' by default). A string without the separator has an
    // empty name and an empty value.
    String Names(Integer Index) const;
    String Values(const String& Name) const;
    // An empty Value deletes the string; a new name is appended.
    void SetValues(const String& Name, const String& Value);
    String ValueFromIndex(Integer Index) const;
    void SetValueFromIndex(Integer Index, const String& Value);
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar Value) { FNameValueSeparator = Value; }

    // The strings, each followed by CR LF. Setting splits at CR LF, CR or LF; a final line end does not
    // start another string.
    String Text() const { return GetTextStr(); }
    void SetText(const String& Value) { SetTextStr(Value); }

    // Strings separated by Delimiter. A string that holds a blank or control character (unless
    // StrictDelimiter), the delimiter or the quote is written in QuoteChar with inner quotes doubled; a
    // list of one empty string is written as two quotes. Reading splits at the delimiter and, unless
    // StrictDelimiter, also at blanks outside quotes; blanks around items are dropped.
    String DelimitedText() const;
    void SetDelimitedText(const String& Value);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    // DelimitedText with ',' and '"' and without StrictDelimiter, whatever those are set to.
    String CommaText() const;
    void SetCommaText(const String& Value);

    virtual Integer Capacity() const { return GetCount(); }
    virtual void SetCapacity(Integer) {}

    QStringList ToStringList() const;

protected:
    virtual String Get(Integer Index) const = 0;
    virtual Integer GetCount() const = 0;
    virtual TObject* GetObject(Integer Index) const;
    // The default replaces by Delete and InsertObject, keeping the object.
    virtual void Put(Integer Index, const String& S);
    // The default stores nothing.
    virtual void PutObject(Integer Index, TObject* AObject);
    virtual String GetTextStr() const;
    virtual void SetTextStr(const String& Value);
    // Called when the first BeginUpdate begins (true) and the last EndUpdate ends (false).
    virtual void SetUpdateState(bool Updating);
    // Negative, 0 or positive; the default ignores case.
    virtual int CompareStrings(const String& S1, const String& S2) const;

    void DefineProperties(TFiler* Filer) override;
    // Raises EStringListError with Msg, whose %1 takes Data.
    [[noreturn]] void Error(const char* Msg, Integer Data) const;

    String ExtractName(const String& S) const;

private:
    String DelimitedTextWith(QChar Delim, QChar Quote, bool Strict) const;
    void SetDelimitedTextWith(const String& Value, QChar Delim, QChar Quote, bool Strict);
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer) const;

    Integer FUpdateCount = 0;
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    QChar FNameValueSeparator = QLatin1Char('=');
    bool FStrictDelimiter = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the strings at Index1 and Index2 of List, as CustomSort hands them over.
using TStringListSortCompare = std::function<int(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
    DECLARE_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    // With OwnsObjects the list deletes the objects of the strings it deletes, replaces or clears.
    explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
    ~TStringList() override;

    // In a sorted list the string goes to its place: with dupIgnore an equal string already there is
    // kept and its index returned, with dupError EStringListError is raised, with dupAccept the new one
    // goes before the equal ones.
    Integer Add(const String& S) override;
    Integer AddObject(const String& S, TObject* AObject) override;
    void Clear() override;
    void Delete(Integer Index) override;
    // Raise EStringListError on a sorted list.
    void Insert(Integer Index, const String& S) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    void Exchange(Integer Index1, Integer Index2) override;
    void Move(Integer CurIndex, Integer NewIndex) override;
    Integer IndexOf(const String& S) const override;

    // Binary search of a sorted list: true and the index of an equal string (the first of them with
    // dupAccept), or false and the index where S would go.
    virtual bool Find(const String& S, Integer& Index) const;
    // Sorts an unsorted list (a sorted one is in order already). Equal strings keep their order.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // A sorted list is sorted again by the new rule.
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    Integer Capacity() const override { return FCapacity; }
    // Raises EStringListError "List capacity out of bounds (%d)" below Count.
    void SetCapacity(Integer NewCapacity) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(Integer Index) const override;
    Integer GetCount() const override { return static_cast<Integer>(FList.size()); }
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const String& S1, const String& S2) const override;

    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(Integer Index, const String& S, TObject* AObject);

private:
    struct TStringItem {
        String FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(Integer Index) const;
    void Grow();
    void SortItems(const TStringListSortCompare& Compare);
    // The list's own order (CompareStrings) as a CustomSort comparer.
    static TStringListSortCompare StringCompare();

    std::vector<TStringItem> FList;
    Integer FCapacity = 0;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    bool FMoving = false;
};
