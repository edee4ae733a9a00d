// The tables' speed, each against plain code doing the same work in the same run: sorting 1,000 to
// 300,000 rows by a text column in the Polish order (the sort button: the owner's sorted collection
// ordered through the table data, which makes each item's key once from the owner's OnGetSortKey)
// against std::stable_sort on the same collation keys made once per row; replacing a word in every cell
// of a column (the table's replace-all, one undo step) against a loop of QString::replace over the same
// texts; repainting one screen of the table view against QPainter drawing the same cell texts on an image
// of the view's size. Each side keeps its best run in CPU time (the machine is shared); each run prints
// both times and their ratio.
#include "../platform/windows/BenchApp.h"

#include "objects/Collections.h"
#include "objects/SortedCollections.h"
#include "platform/controls/PlatformControls.h"
#include "platform/core/Collation.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "tables/Search.h"
#include "tables/Tab.h"
#include "tables/TabCommands.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"
#include "tables/TablesInit.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int RowCount = 100000;

// Names made of Polish syllables, so that the collation meets ą, ć, ł, ś, ż and capitals at every level.
String RandomName(uint32_t& Seed) {
    static const char* const Parts[] = {"ka", "ła", "ść", "że", "Ża", "zo", "ró", "ro", "ąb", "ab", "ęć",
                                        "ec", "ńs", "ns", "ół", "ol", "Źd", "zd", "Ca", "ća", "Ło", "lo"};
    String S;
    const int N = 3 + int(Seed % 4);
    for (int I = 0; I < N; ++I) {
        Seed = Seed * 1103515245u + 12345u;
        S += QString::fromUtf8(Parts[(Seed >> 8) % (sizeof(Parts) / sizeof(*Parts))]);
    }
    return S;
}

double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

void Report(benchmark::State& State, const char* What, const char* Engine, double EngineNs, double PlainNs) {
    State.counters[std::string(Engine) + "_ms"] = EngineNs / 1e6;
    State.counters["plain_ms"] = PlainNs / 1e6;
    State.counters["ratio"] = EngineNs / PlainNs;
    std::printf("%s: %s %.2f ms, plain %.2f ms, ratio %.2f (CPU, best run)\n", What, Engine, EngineNs / 1e6,
                PlainNs / 1e6, EngineNs / PlainNs);
}

void EnsureTables() {
    EnsureBenchApp();
    static bool Done = false;
    if (Done) return;
    Done = true;
    InitializePlatformControls();
    InitializeTables();
}

// ---- sorting ----

struct TBenchItem : TObject {
    String Name;
    Integer Qty = 0;
};

// The fair baseline: what a hand-written program does for the same order. It makes every row's collation
// key once (AppendAnsiSortKey, whose byte order is AnsiCompareText's) into one buffer, sorts the entries
// with std::stable_sort comparing the keys' bytes, and puts the items back in that order. The buffers are
// kept between sorts, as a program that sorts again would keep them.
struct TPlainKey {
    int Begin, End;
    TBenchItem* Item;
};

void PlainKeySort(std::vector<TBenchItem*>& Items, QByteArray& Keys, std::vector<TPlainKey>& Entries) {
    Keys.resize(0);
    Entries.clear();
    Entries.reserve(Items.size());
    for (TBenchItem* It : Items) {
        const int Begin = int(Keys.size());
        AppendAnsiSortKey(It->Name, true, Keys);
        Entries.push_back(TPlainKey{Begin, int(Keys.size()), It});
    }
    const char* K = Keys.constData();
    std::stable_sort(Entries.begin(), Entries.end(), [K](const TPlainKey& A, const TPlainKey& B) {
        const int LA = A.End - A.Begin, LB = B.End - B.Begin;
        const int C = std::memcmp(K + A.Begin, K + B.Begin, size_t(std::min(LA, LB)));
        return C < 0 || (C == 0 && LA < LB);
    });
    for (size_t I = 0; I < Items.size(); ++I) Items[I] = Entries[I].Item;
}

// Rows counted by the argument (1k to 300k, so that growth shows in one run); every iteration sorts rows
// in a fresh random order, as a user's first click on a column header does.
void BM_TableSort(benchmark::State& State) {
    EnsureTables();
    const int Rows = int(State.range(0));
    uint32_t Seed = 20261213;
    std::vector<TBenchItem*> Original;
    for (int I = 0; I < Rows; ++I) {
        auto* It = new TBenchItem;
        It->Name = RandomName(Seed);
        It->Qty = I;
        Original.push_back(It);
    }
    // The owner: its items in a collection ordered by the table data (a TCompare), the key the column.
    auto* Data = new TTabData(nullptr);
    Data->HeaderLines()->Add(QStringLiteral("Nazwa                   ") + TabSeparator + QStringLiteral("Nr    "));
    auto* Items = new TCompareObjectSortedCollection;
    Data->OnGetCount = [&](TObject*, Integer& N) { N = Items->Count(); };
    Data->OnGetLine = [&](TObject*, Integer R, String& S) {
        auto* It = static_cast<TBenchItem*>(Items->At(R));
        S = It->Name.leftJustified(24) + TabSeparator + QString::number(It->Qty).leftJustified(6);
    };
    Data->OnCompare = [](void* A, void* B, Integer Key, Integer& Result) {
        auto* X = static_cast<TBenchItem*>(A);
        auto* Y = static_cast<TBenchItem*>(B);
        Result = Key == 0 ? AnsiCompareText(X->Name, Y->Name) : (X->Qty > Y->Qty) - (X->Qty < Y->Qty);
    };
    // The same order as item keys, so that a sort makes each key once.
    Data->OnGetSortKey = [](TObject*, void* A, Integer Key, TTabSortKey& K) {
        auto* X = static_cast<TBenchItem*>(A);
        if (Key == 0) {
            K.Kind = skText;
            K.Text = X->Name;
        } else {
            K.Kind = skNumber;
            K.Number = X->Qty;
        }
    };
    bool Sorting = false;
    Data->OnCompareKeyChange = [&](TObject*, Integer) {
        if (Sorting) Items->Sort();
    };
    Items->SetCompare(Data);

    std::vector<TBenchItem*> Shuffled = Original, Plain;
    QByteArray Keys;
    std::vector<TPlainKey> Entries;
    uint32_t ShuffleSeed = 7;
    double Engine = 0, Base = 0;
    for (auto _ : State) {
        // A new order each time, the same for both sides.
        for (size_t I = Shuffled.size(); I > 1; --I) {
            ShuffleSeed = ShuffleSeed * 1103515245u + 12345u;
            std::swap(Shuffled[I - 1], Shuffled[(ShuffleSeed >> 4) % I]);
        }
        Sorting = false;
        Data->SetCompareKey(1);
        // The owner's collection keeps its rows in the order of its key, the number column, whatever the
        // order they come in: set in that order, in linear time (inserting the shuffled rows one by one
        // moved half the collection for each, some 8.5 s at 300,000 rows).
        Items->DeleteAll();
        Items->SetCount(Rows);
        for (int I = 0; I < Rows; ++I) Items->AtPut(I, Original[size_t(I)]);
        Sorting = true;
        Engine = BestOf(Engine, MeasureSpan([&] { Data->SortAgain(0); }).CpuNs);
        Plain = Shuffled;
        Base = BestOf(Base, MeasureSpan([&] { PlainKeySort(Plain, Keys, Entries); }).CpuNs);
        for (int I = 0; I < Rows; I += 97)
            if (!AnsiSameText(static_cast<TBenchItem*>(Items->At(I))->Name, Plain[std::size_t(I)]->Name))
                State.SkipWithError("the orders differ");
    }
    const std::string What = "sorting " + std::to_string(Rows) + " rows by a Polish text column";
    Report(State, What.c_str(), "table", Engine, Base);
    Items->SetCompare(nullptr);
    Items->DeleteAll();
    delete Items;
    delete Data;
    for (TBenchItem* It : Original) delete It;
}
BENCHMARK(BM_TableSort)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- a table in a view ----

struct TBenchTable {
    TForm* Form = nullptr;
    TTabData* Data = nullptr;
    TTab* View = nullptr;
    std::vector<String> Rows;
    long Fetched = 0;

    TBenchTable() {
        EnsureTables();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 900, 700);
        Data = new TTabData(Form);
        Data->HeaderLines()->Add(QStringLiteral("Nazwa                         ") + TabSeparator +
                                 QStringLiteral("Ilość ") + TabSeparator + QStringLiteral("Jm"));
        Data->OnGetCount = [this](TObject*, Integer& N) { N = Integer(Rows.size()); };
        Data->OnGetLine = [this](TObject*, Integer R, String& S) {
            ++Fetched;
            if (R >= 0 && R < Integer(Rows.size())) S = Rows[std::size_t(R)];
        };
        // The owner stores each accepted cell into its row where the cell lies, padded or cut to the
        // column's width, as the product's owners store one field's text (the record-bound tables set the
        // field) rather than splitting and joining the whole row: the row's text is written in place.
        Data->OnCheckCell = [this](TObject*, Integer R, Integer C, const String&, const String& Cell, bool& Ok) {
            Ok = true;
            static constexpr qsizetype Widths[] = {30, 6, 2};
            if (C < 0 || C > 2) return;
            String& Row = Rows[std::size_t(R)];
            qsizetype B = 0;
            for (Integer K = 0; K < C; ++K) {
                B = Row.indexOf(TabSeparator, B);
                if (B < 0) return;
                ++B;
            }
            qsizetype E = Row.indexOf(TabSeparator, B);
            if (E < 0) E = Row.size();
            const qsizetype W = Widths[C], N = std::min(Cell.size(), W);
            if (E - B != W) Row.replace(B, E - B, String(W, QLatin1Char(' ')));
            QChar* D = Row.data() + B;
            std::copy(Cell.constData(), Cell.constData() + N, D);
            std::fill(D + N, D + W, QLatin1Char(' '));
        };
        uint32_t Seed = 7;
        for (int I = 0; I < RowCount; ++I)
            Rows.push_back((QStringLiteral("Rura stalowa ") + RandomName(Seed)).leftJustified(30, QLatin1Char(' '), true) +
                           TabSeparator + QString::number(I % 1000).leftJustified(6) + TabSeparator +
                           QStringLiteral("m "));
        Data->HeaderChanged();
        View = new TTab(Form);
        View->SetParent(Form);
        View->SetBounds(0, 0, 880, 660);
        View->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
        View->SetFocus();
        Application->ProcessMessages();
    }
};

TBenchTable& Table() {
    static TBenchTable* T = new TBenchTable;
    return *T;
}

void BM_TableReplaceAll100k(benchmark::State& State) {
    TBenchTable& T = Table();
    TMessageBoxTestSink Boxes;
    const std::vector<String> Original = T.Rows;
    std::vector<String> Texts;
    for (const String& R : Original) Texts.push_back(R.section(TabSeparator, 0, 0).trimmed());
    SetSearchDialogRunner([](TSearchReplace& E, bool, const String&, TCustomQVField*) {
        E.FindText = QStringLiteral("stalowa");
        E.ReplaceText = QStringLiteral("miedziana");
        E.CaseSensitive = E.WholeWords = E.ScopeSelection = E.ScopeColumn = E.SearchUp = false;
        E.ConfirmReplace = false;
        E.FromCaret = false;
        E.ScopeGlobal = true;
        return Integer(mrAll);
    });
    double Engine = 0, Base = 0, Owner = 0;
    for (auto _ : State) {
        T.Rows = Original;
        T.Data->ClearUndo();
        T.View->GoToCell(0, 0);
        Application->ProcessMessages();
        Engine = BestOf(Engine, MeasureSpan([&] { SendMessage(T.View->Handle(), TM_REPLACE, 0, 0); }).CpuNs);
        std::vector<String> Plain = Texts;
        Base = BestOf(Base, MeasureSpan([&] {
                            for (String& S : Plain)
                                S.replace(QStringLiteral("stalowa"), QStringLiteral("miedziana"), Qt::CaseInsensitive);
                        }).CpuNs);
        benchmark::DoNotOptimize(Plain.data());
        // The owner's own part: storing each new cell into its row as the table's write has it do.
        const std::vector<String> Replaced = T.Rows;
        T.Rows = Original;
        Owner = BestOf(Owner, MeasureSpan([&] {
                             bool Ok = true;
                             for (int I = 0; I < RowCount; ++I)
                                 T.Data->OnCheckCell(T.Data, I, 0, String(), Plain[std::size_t(I)], Ok);
                         }).CpuNs);
        T.Rows = Replaced;
        // Each checked row whole: the new cell at the column's width, the other cells as they were.
        for (int I = 0; I < RowCount; I += 997) {
            const String& Was = Original[std::size_t(I)];
            if (T.Rows[std::size_t(I)] != Plain[std::size_t(I)].leftJustified(30, QLatin1Char(' '), true) +
                                              Was.mid(Was.indexOf(TabSeparator)))
                State.SkipWithError("the texts differ");
        }
        if (T.Data->UndoList()->Count() != 1) State.SkipWithError("replace-all is not one undo step");
        Application->ProcessMessages();
    }
    SetSearchDialogRunner(nullptr);
    T.Rows = Original;
    T.Data->ClearUndo();
    T.View->Invalidate();
    Report(State, "replacing a word in 100,000 cells", "table", Engine, Base);
    // What the table adds to the owner's writes, against the plain loop.
    State.counters["owner_ms"] = Owner / 1e6;
    std::printf("  of which the owner's writes %.2f ms; the table's own part %.2f ms, ratio %.2f\n", Owner / 1e6,
                (Engine - Owner) / 1e6, (Engine - Owner) / Base);
}
BENCHMARK(BM_TableReplaceAll100k)->Iterations(3)->Unit(benchmark::kMillisecond);

// The baseline screen: the header and the rows the view shows, each cell's background filled and its
// text drawn at its character position in the view's font.
void PlainPaint(QImage& Image, const QFont& Font, const std::vector<String>& Lines, int CharWidth, int LineHeight) {
    QPainter P(&Image);
    P.setFont(Font);
    P.fillRect(Image.rect(), Qt::white);
    int Top = 0;
    for (const String& Line : Lines) {
        int Left = 0;
        for (const String& Cell : Line.split(TabSeparator)) {
            const QRect R(Left, Top, int(Cell.length() + 1) * CharWidth, LineHeight - 1);
            P.fillRect(R, Top == 0 ? QColor(240, 240, 240) : QColor(Qt::white));
            P.setPen(Qt::black);
            P.drawText(R.adjusted(CharWidth / 2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, Cell);
            P.setPen(QColor(240, 240, 240));
            P.drawLine(R.bottomLeft(), R.bottomRight());
            Left = R.right() + 1;
        }
        Top += LineHeight;
        if (Top >= Image.height()) break;
    }
}

void BM_TableRepaintScreen100k(benchmark::State& State) {
    TBenchTable& T = Table();
    T.View->GoToCell(50000, 0);
    Application->ProcessMessages();
    const TRect Client = T.View->ClientRect();
    QImage Image(Client.Right - Client.Left, Client.Bottom - Client.Top, QImage::Format_RGB32);
    QFont Font(T.View->Font()->Name());
    Font.setPixelSize(T.View->CharHeight);
    std::vector<String> Lines;
    String Header;
    T.Data->GetHeaderLine(0, Header);
    Lines.push_back(Header);
    const Integer First = T.View->Scroller() ? T.View->Scroller()->YPos : 0;
    for (Integer R = First; R <= First + T.View->VisibleRows() && R < Integer(T.Rows.size()); ++R)
        Lines.push_back(T.Rows[std::size_t(R)]);
    constexpr int Runs = 50;
    double Engine = 0, Base = 0;
    T.Fetched = 0;
    for (auto _ : State) {
        Engine = BestOf(Engine, MeasureSpan([&] {
                                    for (int I = 0; I < Runs; ++I) {
                                        T.View->Invalidate();
                                        T.View->Update();
                                    }
                                }).CpuNs /
                                    Runs);
        Base = BestOf(Base, MeasureSpan([&] {
                                for (int I = 0; I < Runs; ++I)
                                    PlainPaint(Image, Font, Lines, T.View->CharWidth, T.View->LineHeight);
                            }).CpuNs /
                                Runs);
    }
    State.counters["rows"] = double(Lines.size());
    // Each repaint fetches the rows it shows: a repaint that painted nothing would show here.
    State.counters["rows_fetched"] = double(T.Fetched) / (3.0 * Runs);
    if (T.Fetched < 3L * Runs * (long(Lines.size()) - 2)) State.SkipWithError("the view did not repaint its rows");
    Report(State, "repainting one screen of a 100,000-row table", "view", Engine, Base);
}
BENCHMARK(BM_TableRepaintScreen100k)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
