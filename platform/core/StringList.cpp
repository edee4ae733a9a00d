/*
 * Implements string lists in two layers. TStrings builds text, name/value, delimited and streaming
 * operations on a few primitives such as Get, GetCount, Insert and Delete, while TStringList
 * stores string and object pairs in a vector and adds sorting, duplicate rules and object
 * ownership. Bulk changes run between BeginUpdate and EndUpdate, so that a TStringList raises one
 * OnChanging before and one OnChange after the outermost update. A sorted list is searched by
 * bisection, so its order must always agree with CompareStrings.
 */
#include "StringList.h"

#include "Codec.h"
#include "Collation.h"
#include "FileStream.h"
#include "Filer.h"
#include "List.h"

#include <algorithm>
#include <limits>

IMPLEMENT_CLASS(TStrings, TPersistent)
IMPLEMENT_CLASS(TStringList, TStrings)

namespace {
constexpr const char* SListIndexError = "List index out of bounds (%1)";
constexpr const char* SListCapacityError = "List capacity out of bounds (%1)";
constexpr const char* SDuplicateString = "String list does not allow duplicates";
constexpr const char* SSortedListError = "Operation not allowed on sorted string list";

const QLatin1String LineBreak("\r\n");

// Runs Body inside BeginUpdate / EndUpdate, ending the update also when Body raises.
template <class F>
void WithUpdate(TStrings* Strings, F&& Body) {
    // Kept outside the try: BeginUpdate raises the count last, so if it throws there is no update
    // to end.
    Strings->BeginUpdate();
    try {
        Body();
    } catch (...) {
        Strings->EndUpdate();
        throw;
    }
    Strings->EndUpdate();
}

// Control characters such as tab and line breaks count as blanks too, not just the space.
bool IsBlank(QChar C) { return C.unicode() <= ' '; }

String QuotedStr(const String& S, QChar Quote) {
    String Result(Quote);
    for (QChar C : S) {
        Result += C;
        if (C == Quote) Result += C;
    }
    Result += Quote;
    return Result;
}

// Reads a quoted item starting at the quote at P: doubled quotes inside stand for one, and an item
// without its closing quote runs to the end. P ends after the closing quote.
String ExtractQuotedStr(const String& Value, qsizetype& P, QChar Quote) {
    String Result;
    qsizetype I = P + 1;
    for (;;) {
        // Traced on "a""b",c from P = 0: the quote at 2 is followed by another, so one quote is
        // kept and the scan resumes at 4; the quote at 5 stands alone, so P becomes 6, at the
        // comma, and the result is a"b.
        const qsizetype J = Value.indexOf(Quote, I);
        if (J < 0) {
            Result += QStringView(Value).mid(I);
            P = Value.size();
            return Result;
        }
        Result += QStringView(Value).mid(I, J - I);
        if (J + 1 < Value.size() && Value.at(J + 1) == Quote) {
            Result += Quote;
            I = J + 2;
            continue;
        }
        P = J + 1;
        return Result;
    }
}
}  // namespace

// ---- TStrings ----

void TStrings::Error(const char* Msg, Integer Data) const {
    throw EStringListError(QString::fromLatin1(Msg).arg(Data));
}

Integer TStrings::Add(const String& S) {
    const Integer Result = GetCount();
    Insert(Result, S);
    return Result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
    // The index comes from Add rather than from the count, because a sorted list may place the
    // string anywhere.
    const Integer Result = Add(S);
    PutObject(Result, AObject);
    return Result;
}

void TStrings::AddStrings(TStrings* Strings) {
    if (!Strings) return;
    WithUpdate(this, [&] {
        // The count is read once, so an unsorted list added to itself is doubled and the loop
        // still ends.
        const Integer N = Strings->GetCount();
        for (Integer I = 0; I < N; ++I) AddObject(Strings->Get(I), Strings->GetObject(I));
    });
}

void TStrings::AddStrings(const QStringList& Strings) {
    WithUpdate(this, [&] {
        for (const String& S : Strings) Add(S);
    });
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* Strings = dynamic_cast<TStrings*>(Source)) {
        // Clearing first would empty the source as well, so assigning a list to itself does
        // nothing.
        if (Strings == this) return;
        WithUpdate(this, [&] {
            Clear();
            AddStrings(Strings);
        });
        return;
    }
    inherited::Assign(Source);
}

void TStrings::BeginUpdate() {
    // Called before the count goes up, since TStringList raises its events only while the count is
    // zero. Nested calls just add to the count.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, which keeps the count from going
    // negative.
    if (FUpdateCount <= 0) return;
    --FUpdateCount;
    // The count is already zero here, so the closing Changed of a TStringList gets through.
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
    WithUpdate(this, [&] {
        // Both parts of the first item are saved because the next two calls overwrite them.
        const String TempString = Get(Index1);
        TObject* TempObject = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, TempString);
        PutObject(Index2, TempObject);
    });
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    // Both checked before anything moves, so that a bad target cannot lose the string.
    const Integer N = GetCount();
    if (CurIndex < 0 || CurIndex >= N) Error(SListIndexError, CurIndex);
    if (NewIndex < 0 || NewIndex >= N) Error(SListIndexError, NewIndex);
    WithUpdate(this, [&] {
        const String TempString = Get(CurIndex);
        TObject* TempObject = GetObject(CurIndex);
        Delete(CurIndex);
        // NewIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C, D
        // leaves B, C, D and then gives B, C, A, D. The last old index is still valid, as it then
        // equals the count and appends.
        InsertObject(NewIndex, TempString, TempObject);
    });
}

// Compares the strings exactly, without CompareStrings, so a difference in case alone makes the
// lists unequal. Attached objects are not compared.
bool TStrings::Equals(const TStrings* Strings) const {
    if (!Strings) return false;
    const Integer N = GetCount();
    if (N != Strings->GetCount()) return false;
    for (Integer I = 0; I < N; ++I)
        if (Get(I) != Strings->Get(I)) return false;
    return true;
}

Integer TStrings::IndexOf(const String& S) const {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I)
        if (CompareStrings(Get(I), S) == 0) return I;
    return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        const String S = Get(I);
        const qsizetype P = S.indexOf(FNameValueSeparator);
        // A line without the separator has no name and is never matched; of several lines with the
        // same name, the first wins.
        if (P >= 0 && CompareStrings(S.left(P), Name) == 0) return I;
    }
    return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I)
        if (GetObject(I) == AObject) return I;
    return -1;
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
    WithUpdate(this, [&] {
        // Loading starts at the current position, not at the start of the stream; a position past
        // the end counts as nothing to read.
        const int64_t Size = std::max<int64_t>(0, Stream->Size() - Stream->Position());
        if (Size > std::numeric_limits<qsizetype>::max() / 4)
            throw EReadError(QStringLiteral("Stream read error"));
        QByteArray Bytes(static_cast<qsizetype>(Size), '\0');
        qsizetype Done = 0;
        while (Done < Bytes.size()) {
            const auto Want = static_cast<int32_t>(std::min<qsizetype>(Bytes.size() - Done, 0x40000000));
            const int32_t Got = Stream->Read(Bytes.data() + Done, Want);
            // Read may return less than asked, so the loop goes on until the stream gives nothing
            // more. Ending early is no error: the buffer is cut to what arrived.
            if (Got <= 0) break;
            Done += Got;
        }
        Bytes.truncate(Done);
        // The old strings are cleared only in here, after reading and decoding, so an exception
        // from either leaves the list as it was.
        SetTextStr(AnsiDecode(Bytes));
    });
}

void TStrings::SaveToFile(const String& FileName) const {
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(&Stream);
}

void TStrings::SaveToStream(TStream* Stream) const {
    const QByteArray Bytes = AnsiEncode(GetTextStr());
    // The large variant is used because the encoded text may exceed a 32-bit count; a short write
    // raises EWriteError.
    Stream->WriteBufferLarge(Bytes.constData(), Bytes.size());
}

// Without overrides a list holds no objects: this returns null and PutObject drops what it is
// given.
TObject* TStrings::GetObject(Integer) const { return nullptr; }

void TStrings::Put(Integer Index, const String& S) {
    // Fetched before Delete so that the object stays with its position when the string is
    // replaced.
    TObject* TempObject = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, TempObject);
}

void TStrings::PutObject(Integer, TObject*) {}

String TStrings::ExtractName(const String& S) const {
    const qsizetype P = S.indexOf(FNameValueSeparator);
    return P >= 0 ? S.left(P) : String();
}

String TStrings::Names(Integer Index) const { return ExtractName(Get(Index)); }

String TStrings::Values(const String& Name) const {
    const Integer I = IndexOfName(Name);
    if (I < 0) return String();
    const String S = Get(I);
    // IndexOfName matches only lines with a separator, so the search succeeds. Only the first one
    // splits: "a=b=c" gives "b=c" for "a".
    return S.mid(S.indexOf(FNameValueSeparator) + 1);
}

// An empty Value removes the line, so this method never stores a name with nothing after the
// separator.
void TStrings::SetValues(const String& Name, const String& Value) {
    const Integer I = IndexOfName(Name);
    if (!Value.isEmpty()) {
        // Added whole rather than as an empty string filled in afterwards, which a sorted list refuses.
        if (I < 0)
            Add(Name + FNameValueSeparator + Value);
        else
            Put(I, Name + FNameValueSeparator + Value);
    } else if (I >= 0) {
        Delete(I);
    }
}

String TStrings::ValueFromIndex(Integer Index) const {
    // A negative index, such as a failed search returns, reads as an empty value instead of
    // raising an error.
    if (Index < 0) return String();
    const String S = Get(Index);
    const qsizetype P = S.indexOf(FNameValueSeparator);
    return P >= 0 ? S.mid(P + 1) : String();
}

// Follows the rules of SetValues by position: an empty Value deletes the line, and a negative
// Index adds a new line with an empty name.
void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
    if (!Value.isEmpty()) {
        if (Index < 0)
            Add(FNameValueSeparator + Value);
        else
            Put(Index, Names(Index) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

String TStrings::GetTextStr() const {
    String Result;
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        Result += Get(I);
        // The last line gets a break too. SetTextStr starts no line after a final break, so the
        // text reads back with the same number of lines.
        Result += LineBreak;
    }
    return Result;
}

void TStrings::SetTextStr(const String& Value) {
    WithUpdate(this, [&] {
        Clear();
        const qsizetype N = Value.size();
        qsizetype P = 0;
        while (P < N) {
            const qsizetype Start = P;
            while (P < N && Value.at(P) != QLatin1Char('\r') && Value.at(P) != QLatin1Char('\n')) ++P;
            Add(Value.mid(Start, P - Start));
            // CR, LF and CR LF each end one line, so the two tests must stay in this order:
            // "a\r\nb" gives two lines, while "a\n\rb" gives three, the middle one empty.
            if (P < N && Value.at(P) == QLatin1Char('\r')) ++P;
            if (P < N && Value.at(P) == QLatin1Char('\n')) ++P;
        }
    });
}

String TStrings::DelimitedTextWith(QChar Delim, QChar Quote, bool Strict) const {
    const Integer N = GetCount();
    // A single empty string is written as two quotes, because an empty result would read back as
    // an empty list.
    if (N == 1 && Get(0).isEmpty()) return String(2, Quote);
    String Result;
    for (Integer I = 0; I < N; ++I) {
        const String S = Get(I);
        // Blanks need quotes only when not strict, since the strict reader does not split at them.
        // With comma and double quote, the items a b and c"d become "a b","c""d".
        const bool NeedsQuotes = std::any_of(S.begin(), S.end(), [&](QChar C) {
            return C == Quote || C == Delim || (!Strict && IsBlank(C));
        });
        if (I > 0) Result += Delim;
        Result += NeedsQuotes ? QuotedStr(S, Quote) : S;
    }
    return Result;
}

// Reads what DelimitedTextWith writes. When not strict, blanks around items are skipped and a
// blank also ends an unquoted item, so a b,"c d" gives the three items a, b and c d. When strict,
// only the delimiter ends an unquoted item and blanks stay part of it.
void TStrings::SetDelimitedTextWith(const String& Value, QChar Delim, QChar Quote, bool Strict) {
    WithUpdate(this, [&] {
        Clear();
        const qsizetype N = Value.size();
        qsizetype P = 0;
        auto SkipBlanks = [&] {
            if (!Strict)
                while (P < N && IsBlank(Value.at(P))) ++P;
        };
        SkipBlanks();
        // Every round consumes at least one character: a quote, an item character or the delimiter.
        while (P < N) {
            String S;
            if (Value.at(P) == Quote) {
                S = ExtractQuotedStr(Value, P, Quote);
            } else {
                const qsizetype Start = P;
                while (P < N && (Strict || !IsBlank(Value.at(P))) && Value.at(P) != Delim) ++P;
                S = Value.mid(Start, P - Start);
            }
            Add(S);
            SkipBlanks();
            if (P < N && Value.at(P) == Delim) {
                // A delimiter as the very last character is followed by one more, empty item: "a,"
                // gives "a" and "". The loop ends before it could add that itself.
                if (P + 1 == N) Add(String());
                ++P;
                SkipBlanks();
            }
        }
    });
}

String TStrings::DelimitedText() const { return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(const String& Value) {
    SetDelimitedTextWith(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

// Always uses comma, double quote and the non-strict rules, whatever the list's own delimiter
// settings are.
String TStrings::CommaText() const { return DelimitedTextWith(QLatin1Char(','), QLatin1Char('"'), false); }

void TStrings::SetCommaText(const String& Value) {
    SetDelimitedTextWith(Value, QLatin1Char(','), QLatin1Char('"'), false);
}

QStringList TStrings::ToStringList() const {
    QStringList Result;
    const Integer N = GetCount();
    Result.reserve(N);
    for (Integer I = 0; I < N; ++I) Result.append(Get(I));
    return Result;
}

int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

void TStrings::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    bool HasData;
    if (TPersistent* Ancestor = Filer->Ancestor()) {
        // In an inherited form only lines that differ from the ancestor's are written.
        auto* AncestorStrings = dynamic_cast<TStrings*>(Ancestor);
        // An ancestor that is not a string list gives nothing to compare with, so the strings are
        // written.
        HasData = !AncestorStrings || !Equals(AncestorStrings);
    } else {
        HasData = GetCount() > 0;
    }
    Filer->DefineProperty(
        QStringLiteral("Strings"), [this](TReader* Reader) { ReadData(Reader); },
        [this](TWriter* Writer) { WriteData(Writer); }, HasData);
}

void TStrings::ReadData(TReader* Reader) {
    // Read before the list is cleared, so a failure here keeps the old strings.
    Reader->ReadListBegin();
    WithUpdate(this, [&] {
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
    });
    Reader->ReadListEnd();
}

void TStrings::WriteData(TWriter* Writer) const {
    Writer->WriteListBegin();
    const Integer N = GetCount();
    // Only the strings are written; objects attached to them are not stored and do not come back
    // through ReadData.
    for (Integer I = 0; I < N; ++I) Writer->WriteString(Get(I));
    Writer->WriteListEnd();
}

// ---- TStringList ----

TStringList::~TStringList() {
    // The handlers are dropped and the items moved out before any object is freed, so a destructor
    // that reaches back finds an empty list and raises no events.
    OnChange = nullptr;
    OnChanging = nullptr;
    std::vector<TStringItem> Items;
    Items.swap(FList);
    if (FOwnsObjects)
        for (const TStringItem& Item : Items) FreeObject(Item.FObject);
}

void TStringList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

String TStringList::Get(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::Grow() { SetCapacity(FCapacity + ListGrowDelta(FCapacity)); }

void TStringList::SetCapacity(Integer NewCapacity) {
    if (NewCapacity < GetCount() || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
    // A vector does not shrink through reserve, so spare room is released first. FCapacity records
    // the requested number, which the vector's own capacity need not equal.
    if (static_cast<size_t>(NewCapacity) < FList.capacity()) FList.shrink_to_fit();
    FList.reserve(static_cast<size_t>(NewCapacity));
    FCapacity = NewCapacity;
}

// Common path for insertions. Index is not checked here: callers must pass 0 to GetCount(), and
// for a sorted list the place that Find returned.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
    Changing();
    if (GetCount() == FCapacity) Grow();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
    Integer Result;
    if (!FSorted) {
        // Find sets Result even when it finds nothing, to the place where the string belongs, so
        // both branches leave a usable index.
        Result = GetCount();
    } else if (Find(S, Result)) {
        switch (FDuplicates) {
        // Nothing is inserted: the caller gets the index of the equal string, whose object stays
        // as it is.
        case dupIgnore: return Result;
        // Error throws, so control does not run on into dupAccept.
        case dupError: Error(SDuplicateString, 0);
        case dupAccept: break;
        }
    }
    InsertItem(Result, S, AObject);
    return Result;
}

void TStringList::Clear() {
    // An empty list raises no events and keeps its capacity.
    if (FList.empty()) return;
    Changing();
    std::vector<TStringItem> Items;
    Items.swap(FList);
    // The swap also gave away the storage, so the recorded capacity starts again from zero.
    FCapacity = 0;
    // Freed after the list is empty, so that an object's destructor sees a consistent list.
    if (FOwnsObjects)
        for (const TStringItem& Item : Items) FreeObject(Item.FObject);
    Changed();
}

void TStringList::Delete(Integer Index) {
    CheckIndex(Index);
    Changing();
    // While Move is running the object is only being carried to another place and must not be
    // freed.
    TObject* Obj = FOwnsObjects && !FMoving ? FList[static_cast<size_t>(Index)].FObject : nullptr;
    FList.erase(FList.begin() + Index);
    FreeObject(Obj);
    Changed();
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
    // A sorted list chooses positions itself; strings enter it through Add.
    if (FSorted) Error(SSortedListError, 0);
    if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

void TStringList::Put(Integer Index, const String& S) {
    if (FSorted) Error(SSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    TObject*& Slot = FList[static_cast<size_t>(Index)].FObject;
    TObject* Old = Slot;
    // The slot is changed before the old object is freed, so the list no longer refers to it when
    // its destructor runs. Putting the same object again frees nothing.
    Slot = AObject;
    // An owned object that is replaced would otherwise be lost.
    if (FOwnsObjects && Old != AObject) FreeObject(Old);
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    // Swaps whole items, so owned objects travel with their strings; the inherited version goes
    // through PutObject, which would free them.
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex != NewIndex) {
        CheckIndex(CurIndex);
        CheckIndex(NewIndex);
        // Refused before the string is taken out, not when it is to be put back.
        if (FSorted) Error(SSortedListError, 0);
    }
    // The move deletes and inserts the string; the object must survive the delete.
    const bool WasMoving = FMoving;
    FMoving = true;
    try {
        TStrings::Move(CurIndex, NewIndex);
    } catch (...) {
        FMoving = WasMoving;
        throw;
    }
    FMoving = WasMoving;
}

// Bisection over a list that must be ordered by CompareStrings. Index receives the match or,
// failing that, the insertion point: "b" in "a", "c" gives false and 1, and an empty list gives
// false and 0.
bool TStringList::Find(const String& S, Integer& Index) const {
    bool Result = false;
    Integer L = 0;
    Integer H = GetCount() - 1;
    while (L <= H) {
        const Integer I = L + (H - L) / 2;
        const int C = CompareStrings(FList[static_cast<size_t>(I)].FString, S);
        if (C < 0) {
            L = I + 1;
        } else {
            H = I - 1;
            if (C == 0) {
                Result = true;
                if (FDuplicates != dupAccept) L = I;
            }
        }
    }
    Index = L;
    return Result;
}

Integer TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    Integer Result;
    return Find(S, Result) ? Result : -1;
}

void TStringList::SortItems(const TStringListSortCompare& Compare) {
    // The comparer sees the list as it was: the new order is worked out on indexes and applied at the
    // end, so a comparer that raises leaves the list untouched.
    const Integer N = GetCount();
    std::vector<Integer> Order(static_cast<size_t>(N));
    for (Integer I = 0; I < N; ++I) Order[static_cast<size_t>(I)] = I;
    // The comparer gets positions in the unsorted list: for "c", "a", "b" the order becomes 1, 2,
    // 0.
    ArdDetail::MergeSort(Order.data(), N, [&](Integer A, Integer B) { return Compare(this, A, B); });
    std::vector<TStringItem> Sorted;
    // Room is reserved before any item is moved out, so a failed allocation cannot leave FList
    // half emptied. Using FCapacity keeps the storage in step with the recorded capacity.
    Sorted.reserve(static_cast<size_t>(std::max(FCapacity, N)));
    for (Integer I : Order) Sorted.push_back(std::move(FList[static_cast<size_t>(I)]));
    FList.swap(Sorted);
}

TStringListSortCompare TStringList::StringCompare() {
    return [](TStringList* List, Integer Index1, Integer Index2) {
        return List->CompareStrings(List->FList[static_cast<size_t>(Index1)].FString,
                                    List->FList[static_cast<size_t>(Index2)].FString);
    };
}

void TStringList::Sort() { CustomSort(StringCompare()); }

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A sorted list already has its order and must not get another, which Find could not search.
    if (FSorted || GetCount() <= 1 || !Compare) return;
    Changing();
    SortItems(Compare);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorting has to come before the flag is set, since CustomSort does nothing on a sorted list.
    // Turning the flag off leaves the items where they are.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted && GetCount() > 1) {
        Changing();
        // The new case rule can change the order that Find relies on. SortItems is called directly
        // because CustomSort skips sorted lists, and the flag is set beforehand because
        // CompareStrings reads it.
        SortItems(StringCompare());
        Changed();
    }
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}
