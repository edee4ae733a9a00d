#include "StringTable.h"

#include "Codec.h"
#include "FormResources.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory_resource>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace {

struct TEntry {
    String Text;
    QString Source;
};

struct TTable {
    std::shared_mutex Lock;
    // Entries are replaced, never taken out: their nodes come from one growing pool instead of one
    // allocation each.
    std::pmr::monotonic_buffer_resource Pool{16 * 1024};
    std::pmr::map<int, TEntry> Entries{&Pool};
    QStringList Conflicts;
};

TTable& Table() {
    static TTable T;
    return T;
}

[[noreturn]] void BadLine(const QString& Source, int Line, const QString& Why) {
    throw EReadError(QStringLiteral("String table %1, line %2: %3").arg(Source).arg(Line).arg(Why));
}

String Unescape(QStringView Raw, const QString& Source, int Line) {
    qsizetype Next = Raw.indexOf(u'\\');
    if (Next < 0) return Raw.toString();
    String R;
    R.reserve(Raw.size());
    for (qsizetype I = 0; I < Raw.size(); ++I) {
        // Plain text up to the next backslash in one piece.
        if (Next < I) Next = Raw.indexOf(u'\\', I);
        if (Next < 0) Next = Raw.size();
        if (Next > I) {
            R.append(Raw.mid(I, Next - I));
            I = Next - 1;
            continue;
        }
        if (++I >= Raw.size()) BadLine(Source, Line, QStringLiteral("a backslash ends the line"));
        switch (Raw.at(I).unicode()) {
        case u'n': R += u'\n'; break;
        case u'r': R += u'\r'; break;
        case u't': R += u'\t'; break;
        case u's': R += u' '; break;
        case u'\\': R += u'\\'; break;
        case u'u': {
            const QStringView Hex = Raw.mid(I + 1, 4);
            bool Ok = Hex.size() == 4;
            for (QChar H : Hex) Ok = Ok && isxdigit(H.unicode()) && H.unicode() < 0x80;
            if (!Ok) BadLine(Source, Line, QStringLiteral("\\u needs four hex digits"));
            R += QChar(char16_t(Hex.toUInt(nullptr, 16)));
            I += 4;
            break;
        }
        default:
            BadLine(Source, Line, QStringLiteral("unknown escape \\%1").arg(Raw.at(I)));
        }
    }
    return R;
}

// Whether a text is ASCII only, four characters at a time: most entries are, and need no look at the
// code page.
bool IsAscii(QStringView Text) {
    const char16_t* P = Text.utf16();
    const qsizetype N = Text.size();
    qsizetype I = 0;
    for (; I + 4 <= N; I += 4) {
        quint64 Four;
        std::memcpy(&Four, P + I, sizeof Four);
        if (Four & 0xFF80FF80FF80FF80ull) return false;
    }
    for (; I < N; ++I)
        if (P[I] >= 0x80) return false;
    return true;
}

}  // namespace

void RegisterStringTableText(QStringView Text, const QString& SourceName) {
    // Parse everything first, so that a bad table leaves the registered entries untouched.
    std::vector<std::pair<int, String>> Parsed;
    Parsed.reserve(std::size_t(Text.size() / 48 + 1));
    int LineNo = 0;
    for (qsizetype At = 0; At <= Text.size();) {
        qsizetype Eol = Text.indexOf(u'\n', At);
        if (Eol < 0) Eol = Text.size();
        QStringView Line = Text.sliced(At, Eol - At);
        At = Eol + 1;
        ++LineNo;
        if (Line.endsWith(u'\r')) Line.chop(1);
        // Blank lines and comments: the first character that is no blank tells.
        qsizetype First = 0;
        while (First < Line.size() && Line[First].isSpace()) ++First;
        if (First == Line.size()) continue;
        const char16_t Lead = Line[First].unicode();
        if (Lead == u'#' || Lead == u';' || (Lead == u'/' && First + 1 < Line.size() && Line[First + 1] == u'/')) continue;
        // The id: blanks may lead it, '=' follows it directly; nine digits fit an int.
        qsizetype Eq = First;
        int Id = 0;
        while (Eq < Line.size() && Eq - First < 9 && Line[Eq].unicode() >= u'0' && Line[Eq].unicode() <= u'9')
            Id = Id * 10 + (Line[Eq++].unicode() - u'0');
        if (Eq == First || Eq == Line.size() || Line[Eq] != u'=') {
            // Whatever else the line is, it is wrong.
            Eq = Line.indexOf(u'=');
            if (Eq < 0) BadLine(SourceName, LineNo, QStringLiteral("no '=' after the id"));
            BadLine(SourceName, LineNo, QStringLiteral("'%1' is not an id").arg(Line.left(Eq).toString()));
        }
        String Value = Unescape(Line.sliced(Eq + 1), SourceName, LineNo);
        if (!IsAscii(Value))
            for (QChar C : std::as_const(Value))
                if (C.unicode() >= 0x80 && !IsAnsiChar(C))
                    BadLine(SourceName, LineNo, QStringLiteral("character U+%1 is not in Windows-1250")
                                                    .arg(C.unicode(), 4, 16, QChar(u'0')));
        Parsed.emplace_back(Id, std::move(Value));
    }

    TTable& T = Table();
    std::unique_lock Guard(T.Lock);
    for (auto& [Id, Value] : Parsed) {
        // A table's ids mostly ascend: the place found serves as the hint for the new entry.
        const auto It = T.Entries.lower_bound(Id);
        if (It != T.Entries.end() && It->first == Id) {
            if (It->second.Text != Value)
                T.Conflicts.append(QStringLiteral("%1: %2 and %3").arg(Id).arg(It->second.Source, SourceName));
            It->second = TEntry{std::move(Value), SourceName};
        } else {
            T.Entries.emplace_hint(It, Id, TEntry{std::move(Value), SourceName});
        }
    }
}

void RegisterStringTable(const QString& ResourcePath) {
    // A compiled-in table is read from the registered data itself: no file engine, no copy of the bytes.
    const QByteArray Bytes = ResourceFileBytes(ResourcePath);
    if (Bytes.isNull()) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ResourcePath));
    RegisterStringTableText(QString::fromUtf8(Bytes), ResourcePath);
}

String LoadStr(int Id) {
    TTable& T = Table();
    std::shared_lock Guard(T.Lock);
    auto It = T.Entries.find(Id);
    return It == T.Entries.end() ? String() : It->second.Text;
}

String FmtLoadStr(int Id, TConstArray Args) {
    const String Text = LoadStr(Id);
    return Text.isEmpty() ? Text : Format(Text, Args);
}

bool StringTableHas(int Id) {
    TTable& T = Table();
    std::shared_lock Guard(T.Lock);
    return T.Entries.count(Id) != 0;
}

QList<int> StringTableIds() {
    TTable& T = Table();
    std::shared_lock Guard(T.Lock);
    QList<int> Ids;
    Ids.reserve(static_cast<qsizetype>(T.Entries.size()));
    for (const auto& E : T.Entries) Ids.append(E.first);
    return Ids;
}

QStringList StringTableConflicts() {
    TTable& T = Table();
    std::shared_lock Guard(T.Lock);
    return T.Conflicts;
}
