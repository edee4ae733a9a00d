/*
 * Exercises TStringList through its calls: sorting and duplicate rules, index errors, the comma,
 * delimited and line text forms, change events, object ownership, copying, and streams, files and
 * form resources. Several tests run a table of cases, apply one call per case and compare the
 * whole content through Items, so a side effect on another string shows up too. Refused calls are
 * checked twice, by the message of the EStringListError and by the list being unchanged
 * afterwards. The helpers at the top count live objects and capture the property a list declares,
 * which makes visible what the list itself does not report.
 */
#include "TestSupport.h"
#include "platform/core/Filer.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/StringList.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
QStringList Items(const TStrings& L) { return L.ToStringList(); }

// AddStrings appends, so the list is emptied first. Callers set the delimiter, quote or case
// sensitivity before filling, and those settings have to survive the Clear.
void Fill(TStrings& L, const QStringList& S) {
    L.Clear();
    L.AddStrings(S);
}

// The bars make empty strings visible in a failure message: "a" and "" show as [a|]. An empty list
// and a list of one empty string both show as [], so only the comparison itself tells those two
// apart.
std::string Show(const QStringList& L) { return ("[" + L.join("|") + "]").toStdString(); }

// Counts objects alive, to see who frees what.
struct TCounted : TObject {
    explicit TCounted(int& Alive) : FAlive(Alive) { ++FAlive; }
    ~TCounted() override { --FAlive; }
    // Held by reference, so the counter has to outlive every object that counts in it, including
    // those a list frees in its destructor.
    int& FAlive;
};

// Records what a list declares to a form resource.
class TRecordingFiler : public TFiler {
public:
    // DefineProperties weighs the list against this ancestor to decide whether there is anything
    // to write; null means there is no ancestor.
    explicit TRecordingFiler(TPersistent* Ancestor = nullptr) { FAncestor = Ancestor; }
    // The parameters hide the members of the same name, hence the this-> on two of them. The two
    // procedures are kept rather than run, so that a test can call them later with its own writer
    // or reader.
    void DefineProperty(const String& Name, TReaderProc Read, TWriterProc Write, bool HasData) override {
        this->Name = Name;
        ReadData = std::move(Read);
        WriteData = std::move(Write);
        this->HasData = HasData;
    }
    // The strings have to be declared as a plain property, so a binary one fails the test at once.
    void DefineBinaryProperty(const String&, TStreamProc, TStreamProc, bool) override { ADD_FAILURE(); }
    String Name;
    TReaderProc ReadData;
    TWriterProc WriteData;
    bool HasData = false;
};

// Makes DefineProperties callable from the tests, which stand in for the form streaming code.
struct TExposedList : TStringList {
    using TStringList::DefineProperties;
};
}  // namespace

TEST(StringList, SortedListFollowsThePolishAlphabet) {
    TStringList L;
    // Sorting is switched on before the first Add, so each string has to find its own place on the
    // way in.
    L.SetSorted(true);
    // Code-point order would put every Polish letter after z.
    for (const char* S : {"żaba", "zebra", "ąb", "ab", "łódź", "lody", "źdźbło", "ćma", "cma", "óśmy", "Ola",
                          "Ślimak", "sowa", "ęka", "ekran"})
        L.Add(QString::fromUtf8(S));
    EXPECT_EQ(Items(L), QString::fromUtf8("ab ąb cma ćma ekran ęka lody łódź Ola óśmy sowa Ślimak zebra źdźbło żaba")
                            .split(' '));

    // Searching with the upper-case form shows that Find ignores case for Polish letters as well.
    // Find and IndexOf both have to lead back to the same position, which also proves that the
    // search uses the same order as the insertion.
    for (Integer I = 0; I < L.Count(); ++I) {
        Integer Index = -1;
        EXPECT_TRUE(L.Find(L[I].toUpper(), Index)) << L[I].toStdString();
        EXPECT_EQ(Index, I);
        EXPECT_EQ(L.IndexOf(L[I]), I);
    }
    // A failed Find still reports where the string would go. Seven strings, "ab" to "lody", sort
    // before "ł", so the answer is 7.
    Integer Index = -1;
    EXPECT_FALSE(L.Find(QString::fromUtf8("ł"), Index));
    EXPECT_EQ(Index, 7);  // after "lody", before "łódź"
    EXPECT_EQ(L.IndexOf("x"), -1);

    // An unsorted list becomes sorted when asked, and stays in order as strings come.
    TStringList U;
    // Here the strings come first and the sorting later, so the switch itself has to reorder what
    // is already there.
    Fill(U, {QString::fromUtf8("żółw"), "Zenon", QString::fromUtf8("Łukasz"), "lampa"});
    U.SetSorted(true);
    EXPECT_EQ(Items(U), QStringList({"lampa", QString::fromUtf8("Łukasz"), "Zenon", QString::fromUtf8("żółw")}));
}

TEST(StringList, DuplicatesRules) {
    struct TCase {
        TDuplicates Dup;
        bool CaseSensitive;
        QStringList Expected;
        std::vector<Integer> Indexes;  // what each Add answered; -1 where it raised
    };
    // Adding "b", "a", "B", "a" to a sorted list.
    const TCase Cases[] = {
        {dupIgnore, false, {"a", "b"}, {0, 0, 1, 0}},
        {dupAccept, false, {"a", "a", "B", "b"}, {0, 0, 1, 0}},
        {dupError, false, {"a", "b"}, {0, 0, -1, -1}},
        {dupIgnore, true, {"a", "b", "B"}, {0, 0, 2, 0}},
        {dupAccept, true, {"a", "a", "b", "B"}, {0, 0, 2, 0}},
        {dupError, true, {"a", "b", "B"}, {0, 0, 2, -1}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "Duplicates " << C.Dup << " CaseSensitive " << C.CaseSensitive);
        TStringList L;
        L.SetSorted(true);
        L.SetDuplicates(C.Dup);
        L.SetCaseSensitive(C.CaseSensitive);
        std::vector<Integer> Got;
        for (const char* S : {"b", "a", "B", "a"}) {
            try {
                Got.push_back(L.Add(S));
            } catch (const EStringListError& E) {
                EXPECT_EQ(E.Message(), "String list does not allow duplicates");
                // Keeps Got as long as the input, so that each answer lines up with its Add even
                // after a refusal.
                Got.push_back(-1);
            }
        }
        EXPECT_EQ(Items(L), C.Expected) << Show(Items(L));
        EXPECT_EQ(Got, C.Indexes);
    }

    // Unsorted lists take everything.
    TStringList U;
    U.SetDuplicates(dupError);
    U.Add("a");
    U.Add("a");
    EXPECT_EQ(U.Count(), 2);
}

TEST(StringList, SortedListRefusesPositionalChanges) {
    TStringList L;
    L.SetSorted(true);
    L.AddStrings(QStringList{"c", "a", "b"});
    // The indexes are all valid for three strings, 3 being the end, where an insert would append.
    // The error can therefore come only from the list being sorted.
    const std::pair<const char*, std::function<void()>> Calls[] = {
        {"Insert", [&] { L.Insert(0, "z"); }},
        {"InsertObject", [&] { L.InsertObject(3, "z", nullptr); }},
        {"SetStrings", [&] { L.SetStrings(0, "z"); }},
        {"Move", [&] { L.Move(0, 2); }},
    };
    for (const auto& [What, Call] : Calls) {
        SCOPED_TRACE(What);
        try {
            Call();
            ADD_FAILURE() << "allowed";
        } catch (const EStringListError& E) {
            EXPECT_EQ(E.Message(), "Operation not allowed on sorted string list");
        }
        // Checked after each call, because the next one starts from the same list.
        EXPECT_EQ(Items(L), QStringList({"a", "b", "c"}));
    }

    // Changing case sensitivity sorts again, so that Find keeps working.
    TStringList M;
    // Case is still ignored while the strings are added, so "B" and "b" count as duplicates;
    // accepting them keeps all four in the list.
    M.SetDuplicates(dupAccept);
    M.SetSorted(true);
    M.AddStrings(QStringList{"B", "a", "b", "A"});
    M.SetCaseSensitive(true);
    EXPECT_EQ(Items(M), QStringList({"a", "A", "b", "B"}));
    // Comparing the found string exactly shows that IndexOf lands on the right case and not on its
    // neighbour.
    for (const char* S : {"a", "A", "b", "B"}) EXPECT_EQ(M[M.IndexOf(S)], S);
}

TEST(StringList, IndexErrors) {
    TStringList L;
    L.AddStrings(QStringList{"a", "b"});
    // The message carries the offending index, so Exchange(0, 5) names 5 and not 0. Insert is
    // tried at 3 because 2 is the end of the list, where inserting is allowed. A capacity below
    // the number of strings is refused instead of cutting the list short.
    const std::pair<const char*, std::function<void()>> Calls[] = {
        {"List index out of bounds (2)", [&] { L.Strings(2); }},
        {"List index out of bounds (-1)", [&] { L.Objects(-1); }},
        {"List index out of bounds (3)", [&] { L.Insert(3, "x"); }},
        {"List index out of bounds (2)", [&] { L.Delete(2); }},
        {"List index out of bounds (5)", [&] { L.Exchange(0, 5); }},
        {"List index out of bounds (2)", [&] { L.Move(0, 2); }},
        {"List index out of bounds (2)", [&] { L.SetStrings(2, "x"); }},
        {"List capacity out of bounds (1)", [&] { L.SetCapacity(1); }},
    };
    for (const auto& [Message, Call] : Calls) {
        SCOPED_TRACE(Message);
        try {
            Call();
            ADD_FAILURE() << "no error";
        } catch (const EStringListError& E) {
            EXPECT_EQ(E.Message(), Message);
        }
        EXPECT_EQ(Items(L), QStringList({"a", "b"}));
    }
}

TEST(StringList, CommaTextWriting) {
    struct TCase {
        QStringList Strings;
        const char* Text;
    };
    // An empty list and a list of one empty string must read back differently, so the second is
    // written as a pair of quotes. Among other strings an empty one needs no quotes, as the commas
    // mark its place. Blanks, tabs, commas and double quotes force quoting, and a quote inside is
    // doubled: d"e becomes "d""e". A single quote has no special meaning here.
    const TCase Cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a", "", "b", ""}, "a,,b,"},
        {{"b c", "d\"e", "f,g"}, "\"b c\",\"d\"\"e\",\"f,g\""},
        {{"tab\there", "'single'"}, "\"tab\there\",'single'"},
        {{QString::fromUtf8("zażółć gęślą")}, "\"zażółć gęślą\""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(Show(C.Strings));
        TStringList L;
        Fill(L, C.Strings);
        EXPECT_EQ(L.CommaText(), QString::fromUtf8(C.Text));
        // Reading the text back has to restore the same strings, so the writing and reading rules
        // must change together.
        TStringList Back;
        Back.SetCommaText(L.CommaText());
        EXPECT_EQ(Items(Back), C.Strings);
    }
}

TEST(StringList, CommaTextReading) {
    struct TCase {
        const char* Text;
        QStringList Strings;
    };
    // Outside quotes a blank separates like a comma, and blanks around a comma belong to it, so
    // "a, ,b" holds one empty string and not more. A comma at the very end adds an empty string. A
    // closing quote ends the item even without a separator, so "a"b,c gives three items. A missing
    // closing quote lets the item run to the end of the text, and a quote in the middle of an
    // unquoted item is an ordinary character.
    const TCase Cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"a b,c", {"a", "b", "c"}},
        {"  \"x y\" ,  z  ", {"x y", "z"}},
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"\"unterminated, still", {"unterminated, still"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"ends with \"\"", {"ends with \""}},
        {"x\"y", {"x\"y"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        TStringList L;
        // Shows that the new text replaces the old strings, even when it holds no items at all.
        L.Add("old");
        L.SetCommaText(C.Text);
        EXPECT_EQ(Items(L), C.Strings) << Show(Items(L));
    }
}

TEST(StringList, DelimitedTextWithOwnDelimiterAndQuote) {
    TStringList L;
    L.SetDelimiter(';');
    L.SetQuoteChar('\'');
    Fill(L, {"a b", "c;d", "it's", "e,f"});
    // Each item is quoted for its own reason: a blank, the delimiter, the quote character itself.
    // "e,f" stays bare because a comma means nothing once the delimiter is a semicolon.
    EXPECT_EQ(L.DelimitedText(), "'a b';'c;d';'it''s';e,f");
    EXPECT_EQ(L.CommaText(), "\"a b\",c;d,it's,\"e,f\"");  // CommaText keeps its own characters
    TStringList Back;
    // The reading list needs the same delimiter and quote before the text is set, as they decide
    // how it is split.
    Back.SetDelimiter(';');
    Back.SetQuoteChar('\'');
    Back.SetDelimitedText(L.DelimitedText());
    EXPECT_EQ(Items(Back), Items(L));

    // Strict: only the delimiter separates, blanks belong to the items.
    TStringList S;
    S.SetDelimiter('|');
    // With strict splitting " c" needs no quotes, since a blank cannot be mistaken for a
    // separator; only "d|e" is quoted, with the default double quote.
    S.SetStrictDelimiter(true);
    Fill(S, {"a b", " c", "d|e"});
    EXPECT_EQ(S.DelimitedText(), "a b| c|\"d|e\"");
    // The bar at the end is followed by one more, empty, item.
    S.SetDelimitedText(" x y | z|");
    EXPECT_EQ(Items(S), QStringList({" x y ", " z", ""}));
}

TEST(StringList, NamesAndValues) {
    TStringList L;
    // The first separator splits the string, so "d=e=f" has the name "d" and the value "e=f". "c"
    // has no separator and gives neither a name nor a value, while "=x" has a value under an empty
    // name.
    Fill(L, {"a=1", "B=2", "c", "=x", "d=e=f"});
    const QStringList Names = {"a", "B", "", "", "d"};
    const QStringList Values = {"1", "2", "", "x", "e=f"};
    for (Integer I = 0; I < L.Count(); ++I) {
        EXPECT_EQ(L.Names(I), Names[I]);
        EXPECT_EQ(L.ValueFromIndex(I), Values[I]);
    }
    // Unlike Objects(-1), this does not raise, so the -1 of a failed IndexOfName can be passed
    // straight on.
    EXPECT_EQ(L.ValueFromIndex(-1), "");
    EXPECT_EQ(L.Values("b"), "2");  // names ignore case
    EXPECT_EQ(L.Values("d"), "e=f");
    EXPECT_EQ(L.Values("c"), "");
    EXPECT_EQ(L.IndexOfName("D"), 4);
    EXPECT_EQ(L.IndexOfName("c"), -1);

    // Setting "a" changes it in place, "new" is appended, and the empty value removes "B=2". That
    // leaves "a=9", "c", "=x", "d=e=f", "new=v". Index 2 is then "=x" and becomes "=y", and the
    // empty value at index 1 deletes "c". The order of these calls matters, because the indexes
    // count from what the earlier ones left.
    L.SetValues("a", "9");
    L.SetValues("new", "v");
    L.SetValues("B", "");
    L.SetValueFromIndex(2, "y");
    L.SetValueFromIndex(1, "");
    EXPECT_EQ(Items(L), QStringList({"a=9", "=y", "d=e=f", "new=v"}));

    TStringList Colon;
    Colon.SetNameValueSeparator(':');
    // Once the separator is a colon, the equals sign is just part of the value.
    Colon.Add("key:value=1");
    EXPECT_EQ(Colon.Values("KEY"), "value=1");

    // A sorted list takes a new name in its place, without a stray empty string.
    TStringList Sorted;
    Sorted.SetSorted(true);
    Sorted.Add("m=1");
    Sorted.SetValues("b", "2");
    EXPECT_EQ(Items(Sorted), QStringList({"b=2", "m=1"}));
}

TEST(StringList, TextSplitsAnyLineEndAndWritesCrLf) {
    struct TCase {
        const char* Text;
        QStringList Lines;
    };
    // CR LF counts as one line end, and a lone CR or LF as one each. So "\n\r" is two line ends
    // with an empty line between them, and "\r\r\n" is a CR followed by a CR LF. A line end after
    // the last line adds no string, which is why "a\r\n" gives one line and "a\r\n\r\n" gives two.
    // Blanks and tabs are kept.
    const TCase Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {" x \n\ty", {" x ", "\ty"}},
    };
    for (const TCase& C : Cases) {
        // PrintToString shows the line ends as escapes, which keeps the trace readable on one
        // line.
        SCOPED_TRACE(testing::PrintToString(std::string(C.Text)));
        TStringList L;
        L.Add("old");
        L.SetText(C.Text);
        EXPECT_EQ(Items(L), C.Lines) << Show(Items(L));
    }
    TStringList L;
    EXPECT_EQ(L.Text(), "");
    Fill(L, {"a", "", "b"});
    // Every string is written with a line end, the last one too, so that text read back yields the
    // same strings.
    EXPECT_EQ(L.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, ChangeEventsAndUpdates) {
    TStringList L;
    QStringList Log;
    // The count in each entry shows the moment of the event: OnChanging has to come before the
    // list is touched and OnChange after it.
    L.OnChanging = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &L);
        Log << QString("changing %1").arg(L.Count());
    };
    L.OnChange = [&](TObject*) { Log << QString("change %1").arg(L.Count()); };

    L.Add("a");
    EXPECT_EQ(Log, QStringList({"changing 0", "change 1"}));

    Log.clear();
    // Only the outermost pair announces anything. One string is there at the start; the list grows
    // to two and shrinks back to one, so the log reads "changing 1" and, after the outer
    // EndUpdate, "change 1".
    L.BeginUpdate();
    L.Add("b");
    L.BeginUpdate();
    L.Delete(0);
    L.EndUpdate();
    EXPECT_EQ(Log, QStringList({"changing 1"}));
    L.EndUpdate();
    EXPECT_EQ(Log, QStringList({"changing 1", "change 1"}));
    L.EndUpdate();  // unbalanced: ignored, events keep working
    EXPECT_EQ(L.UpdateCount(), 0);

    Log.clear();
    // Replacing the content clears the list and adds several strings, yet it has to appear as a
    // single change from one string to three, then from three to two.
    L.SetText("x\ny\nz");
    L.SetCommaText("p,q");
    EXPECT_EQ(Log, QStringList({"changing 1", "change 3", "changing 3", "change 2"}));

    // Refused changes announce nothing.
    L.SetSorted(true);
    // Cleared after the sorting, so that only the calls below could fill the log.
    Log.clear();
    EXPECT_THROW(L.Insert(9, "x"), EStringListError);
    L.SetDuplicates(dupError);
    EXPECT_THROW(L.Add("p"), EStringListError);
    L.SetDuplicates(dupIgnore);
    // "q" is already there and ignored, so nothing changes and no event may come.
    L.Add("q");
    EXPECT_EQ(Log, QStringList());
}

TEST(StringList, OwnedObjectsAreFreedExactlyOnce) {
    int Alive = 0;
    {
        // The flag makes the list the owner of its objects, which it then has to free on every way
        // out: Delete, replacement, Clear and its own destruction.
        TStringList L(true);
        for (const char* S : {"a", "b", "c", "d", "e"}) L.AddObject(S, new TCounted(Alive));
        EXPECT_EQ(Alive, 5);
        L.Delete(0);
        EXPECT_EQ(Alive, 4);
        TObject* B = L.Objects(0);
        // After the Delete the strings are b, c, d, e. The Move gives c, d, e, b and the Exchange
        // d, c, e, b. The object of "b" must still be found with it, and nothing may be freed on
        // the way.
        L.Move(0, 3);  // the object travels with its string
        L.Exchange(0, 1);
        EXPECT_EQ(Alive, 4);
        EXPECT_EQ(L.Objects(L.IndexOf("b")), B);
        L.SetObjects(0, new TCounted(Alive));  // the replaced one goes
        EXPECT_EQ(Alive, 4);
        L.SetStrings(1, "renamed");  // keeps its object
        EXPECT_EQ(Alive, 4);
        // While the list owns nothing, Delete only forgets the object, so the test has to take the
        // pointer beforehand and free it itself. Ownership is then switched back on for the three
        // that remain.
        L.SetOwnsObjects(false);
        TObject* Loose = L.Objects(0);
        L.Delete(0);
        delete Loose;
        L.SetOwnsObjects(true);
        EXPECT_EQ(Alive, 3);
        L.Clear();
        EXPECT_EQ(Alive, 0);
        // These two are left in the list on purpose: its destructor has to free them at the end of
        // the block.
        L.AddObject("x", new TCounted(Alive));
        L.AddObject("y", new TCounted(Alive));
    }
    EXPECT_EQ(Alive, 0);

    TStringList NotOwning;
    // This object lives on the stack, so a list that tried to free it would break the program. The
    // count stays at 1 because Kept itself is still alive.
    TCounted Kept(Alive);
    NotOwning.AddObject("k", &Kept);
    NotOwning.Clear();
    EXPECT_EQ(Alive, 1);
}

TEST(StringList, CopyingMovingAndComparing) {
    TObject A, B;
    TStringList L;
    L.AddObject("one", &A);
    L.AddObject("two", &B);
    L.Add("three");

    TStringList C;
    C.Add("stale");
    C.Assign(&L);
    EXPECT_TRUE(C.Equals(&L));
    EXPECT_EQ(C.Objects(1), &B);
    // Assigning a list to itself must not clear it before the strings are copied.
    C.Assign(&C);
    EXPECT_EQ(Items(C), Items(L));

    // The second index is the place the string ends up in, counted after its removal: "one" goes
    // to the end and its object goes along.
    C.Move(0, 2);
    EXPECT_EQ(Items(C), QStringList({"two", "three", "one"}));
    EXPECT_EQ(C.Objects(2), &A);
    // Undoes the Move first, so that the Exchange starts from the original order.
    C.Move(2, 0);
    C.Exchange(0, 2);
    EXPECT_EQ(Items(C), QStringList({"three", "two", "one"}));
    EXPECT_EQ(C.Objects(2), &A);
    EXPECT_FALSE(C.Equals(&L));
    EXPECT_FALSE(C.Equals(nullptr));

    TStringList Upper;
    Fill(Upper, {"ONE", "TWO", "THREE"});
    EXPECT_FALSE(Upper.Equals(&L));  // Equals is exact
    EXPECT_EQ(Upper.IndexOf("two"), 1);
    EXPECT_EQ(L.IndexOfObject(&B), 1);
    EXPECT_EQ(L.IndexOfObject(&C), -1);

    // Adding a list to itself has to stop at the three strings it began with, or it would never
    // end. The objects are copied as well, so the one of "two" appears again at 3 + 1 = 4.
    L.AddStrings(&L);
    EXPECT_EQ(L.Count(), 6);
    EXPECT_EQ(L.Objects(4), &B);

    TStringList CaseSensitive;
    CaseSensitive.SetCaseSensitive(true);
    Fill(CaseSensitive, {"One", "one"});
    EXPECT_EQ(CaseSensitive.IndexOf("one"), 1);
}

TEST(StringList, CustomSort) {
    TStringList L;
    Fill(L, {"ccc", "a", "bb", "dd", "e"});
    // The comparer receives indexes and reads the strings through the list, so they have to stay
    // where those indexes point while the sort is running.
    L.CustomSort([](TStringList* List, Integer I1, Integer I2) {
        return static_cast<int>(List->Strings(I1).size() - List->Strings(I2).size());
    });
    EXPECT_EQ(Items(L), QStringList({"a", "e", "bb", "dd", "ccc"}));  // equal lengths keep their order

    // A comparer that raises leaves the list as it was.
    int Calls = 0;
    EXPECT_THROW(L.CustomSort([&](TStringList*, Integer, Integer) -> int {
        // Raised on the third comparison, in the middle of the sort, so a sort that rearranged the
        // list as it went would leave a half-sorted order behind.
        if (++Calls == 3) throw EConvertError("bad");
        return 1;
    }),
                 EConvertError);
    EXPECT_EQ(Items(L), QStringList({"a", "e", "bb", "dd", "ccc"}));

    L.Sort();
    EXPECT_EQ(Items(L), QStringList({"a", "bb", "ccc", "dd", "e"}));
}

TEST(StringList, TextFilesAreWindows1250) {
    // The last line ends in a bare LF, yet is written back with CR LF like the others, so the
    // saved bytes differ from the loaded ones by one CR.
    const QByteArray Bytes("Za\xbf\xf3\xb3\xe6\r\ng\xea\x9cl\xb9 ja\x9f\xf1\r\n\xa5\x8c\xaf\n");
    TMemoryStream Stream;
    Stream.WriteBuffer("skip", 4);
    Stream.WriteBuffer(Bytes.constData(), static_cast<int32_t>(Bytes.size()));
    Stream.SetPosition(4);  // reading starts at the position

    TStringList L;
    L.LoadFromStream(&Stream);
    EXPECT_EQ(Items(L), QStringList({QString::fromUtf8("Zażółć"), QString::fromUtf8("gęślą jaźń"),
                                     QString::fromUtf8("ĄŚŻ")}));

    TMemoryStream Out;
    L.SaveToStream(&Out);
    EXPECT_EQ(Out.Bytes(), QByteArray("Za\xbf\xf3\xb3\xe6\r\ng\xea\x9cl\xb9 ja\x9f\xf1\r\n\xa5\x8c\xaf\r\n"));

    const QString Name = TestTempFolder() + "/lista.txt";
    // The euro sign exists in the code page and survives the file. U+4E2D does not, and comes back
    // as a question mark.
    L.Add(QString::fromUtf8("€ i znak spoza: \u4e2d"));
    L.SaveToFile(Name);
    TStringList Back;
    Back.LoadFromFile(Name);
    EXPECT_EQ(Back[3], QString::fromUtf8("€ i znak spoza: ?"));
    EXPECT_THROW(Back.LoadFromFile(Name + ".none"), EFOpenError);
    // The failed load must leave the four strings alone, so the file has to be opened before the
    // list is cleared.
    EXPECT_EQ(Back.Count(), 4);
}

TEST(StringList, FormResourceStringsProperty) {
    TExposedList L;
    L.AddStrings(QStringList{"Default", QString::fromUtf8("Łączniki"), "it's"});

    TRecordingFiler Writing;
    L.DefineProperties(&Writing);
    EXPECT_EQ(Writing.Name, "Strings");
    EXPECT_TRUE(Writing.HasData);
    std::vector<TFormValue> Values;
    {
        TWriter Writer(Values);
        Writing.WriteData(&Writer);
    }

    TExposedList Back;
    Back.Add("replaced");
    int Changes = 0;
    // Hooked up after the Add, so it counts the reading alone. However many strings are read, the
    // reading has to be announced once.
    Back.OnChange = [&](TObject*) { ++Changes; };
    TRecordingFiler Reading;
    Back.DefineProperties(&Reading);
    {
        TReader Reader(Values);
        Reading.ReadData(&Reader);
    }
    EXPECT_EQ(Items(Back), Items(L));
    EXPECT_EQ(Changes, 1);

    // Nothing to write for an empty list, nor for one equal to the ancestor's.
    TExposedList Empty;
    TRecordingFiler F1;
    Empty.DefineProperties(&F1);
    EXPECT_FALSE(F1.HasData);
    // Back was read from what L wrote, so the two are equal here until the Add below makes them
    // differ.
    TRecordingFiler F2(&Back);
    L.DefineProperties(&F2);
    EXPECT_FALSE(F2.HasData);
    Back.Add("more");
    TRecordingFiler F3(&Back);
    L.DefineProperties(&F3);
    EXPECT_TRUE(F3.HasData);
    TRecordingFiler F4(&Back);
    Empty.DefineProperties(&F4);  // an empty list under a filled ancestor writes its empty list
    EXPECT_TRUE(F4.HasData);
}
