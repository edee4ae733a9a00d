/*
 * Holds an INI file as lines grouped by section and keeps the text of unchanged lines, so that a
 * save writes them as they were. Loading decodes the bytes and parses them into a TDocument;
 * lookups go through an index of section names; saving renders and encodes the lines, then records
 * the file's new time and size. TMemIniFile works on that document in memory. TIniFile wraps its
 * calls: it first reloads if the file on disk differs, and after a change it saves at once. The
 * typed reads and writes of TCustomIniFile all pass through ReadString and WriteString.
 */
#include "IniFiles.h"

#include "ConfigFiles.h"
#include "platform/core/Codec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <QHash>
#include <QSet>

#include <climits>
#include <cmath>
#include <list>
#include <vector>

IMPLEMENT_CLASS(TCustomIniFile, TObject)
IMPLEMENT_CLASS(TMemIniFile, TCustomIniFile)
IMPLEMENT_CLASS(TIniFile, TMemIniFile)

// ---------------------------------------------------------------------------------------------------
// TCustomIniFile

int32_t TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
    int32_t V;
    return ParseSettingsInteger(ReadString(Section, Ident, String()), V) ? V : Default;
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
    WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    // Default travels as 1 or 0, so text that is no number gives it back unchanged.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    String S = ReadString(Section, Ident, String()).trimmed();
    if (S.isEmpty()) return Default;
    // "1,5" is read as 1.5, but "1.234,5" becomes "1.234.5", which does not convert and gives
    // Default.
    S.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    const double D = S.toDouble(&Ok);
    return Ok && std::isfinite(D) ? D : Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    WriteString(Section, Ident, QString::number(Value, 'g', QLocale::FloatingPointShortest));
}

// Built on ReadSection, so a section without values counts as missing here; TMemIniFile overrides
// this and accepts a bare header.
bool TCustomIniFile::SectionExists(const String& Section) {
    QStringList L;
    ReadSection(Section, L);
    return !L.isEmpty();
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    QStringList L;
    ReadSection(Section, L);
    for (const String& S : L)
        if (S.compare(Ident, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// The document

namespace {
// The form found when loading, which a save keeps, except that Ansi turns into Utf8Bom when the
// text needs it.
enum class TIniEncoding { Ansi, Utf8Bom, Utf16Bom };

struct TIniLine {
    bool IsValue = false;
    String Ident;
    String Value;
    String Raw;  // the line as read; empty for a value line changed since
};

struct TIniSection {
    String Name;
    String Header;
    std::vector<TIniLine> Lines;
};

// Must mirror Unquoted, which strips one pair of quotes on reading. The value "a" with its own
// quotes is written as ""a"" and reads back with one pair left; a lone quote character needs no
// help, as Unquoted leaves a single character alone.
bool NeedsQuotes(const String& V) {
    if (V.isEmpty()) return false;
    if (V.front().isSpace() || V.back().isSpace()) return true;
    return V.size() >= 2 && (V.front() == QLatin1Char('"') || V.front() == QLatin1Char('\'')) && V.back() == V.front();
}

String Unquoted(const String& V) {
    if (V.size() >= 2 && (V.front() == QLatin1Char('"') || V.front() == QLatin1Char('\'')) && V.back() == V.front())
        return V.mid(1, V.size() - 2);
    return V;
}

String Render(const TIniLine& L) {
    // A null Raw marks a value line that is new or changed and has to be built from its parts;
    // otherwise the line goes out with its original spacing and quotes.
    if (!L.IsValue || !L.Raw.isNull()) return L.Raw;
    return L.Ident + QLatin1Char('=') + (NeedsQuotes(L.Value) ? QLatin1Char('"') + L.Value + QLatin1Char('"') : L.Value);
}

bool HasLineBreak(const String& S) { return S.contains(QLatin1Char('\n')) || S.contains(QLatin1Char('\r')); }
}  // namespace

namespace {
Qt::CaseSensitivity Cs(bool CaseSensitive) { return CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }

// What section names compare by: the name itself, or its case-folded form when case does not count.
String NameKey(const String& Name, bool CaseSensitive) { return CaseSensitive ? Name : Name.toCaseFolded(); }

// Accepts a null section, so the result of Find can be passed straight in. The pointer returned
// points into the Lines vector and is void once a line is inserted or erased there.
TIniLine* FindLine(TIniSection* S, const String& Ident, bool CaseSensitive) {
    if (!S) return nullptr;
    for (auto& L : S->Lines)
        if (L.IsValue && L.Ident.compare(Ident, Cs(CaseSensitive)) == 0) return &L;
    return nullptr;
}
}  // namespace

// The sections in file order, and an index from each name to its sections (a file may repeat a name:
// the first counts), so that a file of thousands of sections is not walked for each one.
struct TMemIniFile::TDocument {
    using TSectionList = std::list<TIniSection>;
    // Kept for writing back, but no lookup searches them, so an "Ident=Value" line up here is
    // never found.
    std::vector<TIniLine> Head;  // lines before the first section
    // A list, because the index stores iterators, and those stay valid while other sections are
    // added or erased.
    TSectionList Sections;
    TIniEncoding Encoding = TIniEncoding::Ansi;
    // Exists, Stamp and Size describe the file on disk as last read or written; FileChanged
    // compares against them.
    bool Exists = false;
    qint64 Stamp = 0;
    qint64 Size = -1;

    // Replaces the lines and sections but leaves Encoding and the recorded file state alone, so
    // SetStrings keeps the form in which the file will be saved.
    void Parse(const QStringList& Lines) {
        Clear();
        std::vector<TIniLine>* Target = &Head;
        // Splitting at line feeds leaves the carriage returns on; they are cut because UpdateFile
        // adds its own line ends.
        for (String Line : Lines) {
            while (Line.endsWith(QLatin1Char('\r'))) Line.chop(1);
            const String T = Line.trimmed();
            if (T.startsWith(QLatin1Char('['))) {
                const int End = T.indexOf(QLatin1Char(']'));
                // For "[Main]" End is 5, so four characters from position 1 give "Main". Without a
                // closing bracket the rest of the line is the name. The header line itself is kept
                // whole, with any text after the bracket.
                Sections.push_back(TIniSection{(End < 0 ? T.mid(1) : T.mid(1, End - 1)).trimmed(), Line, {}});
                Target = &Sections.back().Lines;
                continue;
            }
            TIniLine L;
            L.Raw = Line;
            const int Eq = Line.indexOf(QLatin1Char('='));
            // The first "=" divides the line, so "a=b=c" is ident a with value "b=c". A comment
            // holding "=", or a line with nothing before it, stays a plain line that is kept but
            // not found.
            if (!T.startsWith(QLatin1Char(';')) && Eq >= 0) {
                L.Ident = Line.left(Eq).trimmed();
                L.Value = Unquoted(Line.mid(Eq + 1).trimmed());
                L.IsValue = !L.Ident.isEmpty();
            }
            Target->push_back(L);
        }
    }

    // The index has to go together with the sections, since its iterators point into them.
    void Clear() {
        Head.clear();
        Sections.clear();
        IndexValid = false;
        FIndex.clear();
    }

    QStringList Lines() const {
        QStringList R;
        for (const auto& L : Head) R.append(Render(L));
        for (const auto& S : Sections) {
            R.append(S.Header);
            for (const auto& L : S.Lines) R.append(Render(L));
        }
        return R;
    }

    TIniSection* Find(const String& Name, bool CaseSensitive) {
        const TIndex& I = Index(CaseSensitive);
        const auto It = I.constFind(NameKey(Name, CaseSensitive));
        // The front entry is the first section of that name in the file, as the index is filled in
        // file order and Add appends.
        return It == I.cend() ? nullptr : &*It->front();
    }

    // A new section at the end of the file.
    TIniSection* Add(const String& Name, bool CaseSensitive) {
        // The index must be up to date before the section is added: building it afterwards would
        // already include the new section, and the line below would enter it twice.
        Index(CaseSensitive);
        Sections.push_back(TIniSection{Name, QLatin1Char('[') + Name + QLatin1Char(']'), {}});
        FIndex[NameKey(Name, CaseSensitive)].push_back(std::prev(Sections.end()));
        return &Sections.back();
    }

    // Every section of the name.
    void Erase(const String& Name, bool CaseSensitive) {
        // All sections of the name go, or a repeated one further down would take the place of the
        // first. Dropping the index entry with them leaves no dead iterators, so the index needs
        // no rebuilding.
        Index(CaseSensitive);
        const auto It = FIndex.find(NameKey(Name, CaseSensitive));
        if (It == FIndex.end()) return;
        for (TSectionList::iterator S : *It) Sections.erase(S);
        FIndex.erase(It);
    }

    // The names of the sections in file order, each once.
    QStringList Names(bool CaseSensitive) {
        QStringList R;
        QSet<String> Seen;
        for (const auto& S : Sections)
            if (const String Key = NameKey(S.Name, CaseSensitive); !Seen.contains(Key)) {
                Seen.insert(Key);
                // The spelling of the first occurrence is the one reported.
                R.append(S.Name);
            }
        return R;
    }

private:
    using TIndex = QHash<String, std::vector<TSectionList::iterator>>;
    // Made when first needed, and again after the sections were read anew or the case rule changed.
    TIndex FIndex;
    bool IndexValid = false;
    bool IndexCaseSensitive = false;

    // The keys depend on the case rule: with case ignored, "Main" and "MAIN" share one entry with
    // two iterators, otherwise they have an entry each. Hence a change of the rule forces a
    // rebuild.
    const TIndex& Index(bool CaseSensitive) {
        if (IndexValid && IndexCaseSensitive == CaseSensitive) return FIndex;
        FIndex.clear();
        for (auto It = Sections.begin(); It != Sections.end(); ++It) FIndex[NameKey(It->Name, CaseSensitive)].push_back(It);
        IndexValid = true;
        IndexCaseSensitive = CaseSensitive;
        return FIndex;
    }
};

// ---------------------------------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName), FDoc(std::make_unique<TDocument>()) {
    LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues() {
    // Filled apart and swapped in at the end, so an exception on the way leaves the present
    // document untouched.
    auto Doc = std::make_unique<TDocument>();
    QFileInfo Info(FileName());
    if (!FileName().isEmpty() && Info.exists()) {
        QFile F(FileName());
        if (!F.open(QIODevice::ReadOnly)) throw EIniFileException(QStringLiteral("Unable to read %1").arg(FileName()));
        const QByteArray Bytes = F.readAll();
        String Text;
        if (Bytes.startsWith("\xEF\xBB\xBF")) {
            Doc->Encoding = TIniEncoding::Utf8Bom;
            Text = QString::fromUtf8(Bytes.mid(3));
        } else if (Bytes.startsWith("\xFF\xFE")) {
            Doc->Encoding = TIniEncoding::Utf16Bom;
            // The length is in 16-bit units after the two-byte mark; an odd last byte is dropped,
            // so 7 bytes give 2 units.
            Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2), (Bytes.size() - 2) / 2);
        } else {
            Text = AnsiDecode(Bytes);
        }
        QStringList Lines = Text.split(QLatin1Char('\n'));
        // A final line break leaves an empty last piece. It is removed because UpdateFile ends
        // every line with a break, and the file would otherwise gain a blank line at each save.
        if (!Lines.isEmpty() && Lines.back().isEmpty()) Lines.removeLast();
        Doc->Parse(Lines);
        Doc->Exists = true;
        Doc->Stamp = Info.lastModified().toMSecsSinceEpoch();
        Doc->Size = Info.size();
    }
    FDoc = std::move(Doc);
}

bool TMemIniFile::FileChanged() const {
    QFileInfo Info(FileName());
    if (Info.exists() != FDoc->Exists) return true;
    // The size also catches a change that leaves the time stamp the same. A file missing both then
    // and now counts as unchanged.
    return Info.exists() && (Info.lastModified().toMSecsSinceEpoch() != FDoc->Stamp || Info.size() != FDoc->Size);
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    TIniLine* L = FindLine(FDoc->Find(Section, FCaseSensitive), Ident, FCaseSensitive);
    // A value that is present but empty is returned as empty; Default is for a missing section or
    // ident.
    return L ? L->Value : Default;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // All checks come before the first change, so a refused call leaves the document as it was.
    // Each refused form would read back differently: ident "a=b" with value 1 would return as
    // ident a with value "b=1".
    const String Id = Ident.trimmed();
    if (HasLineBreak(Section) || Section.contains(QLatin1Char(']')))
        throw EIniFileException(QStringLiteral("Invalid section name '%1' in %2").arg(Section, FileName()));
    if (Id.isEmpty() || HasLineBreak(Id) || Id.contains(QLatin1Char('=')) || Id.startsWith(QLatin1Char('[')) ||
        Id.startsWith(QLatin1Char(';')))
        throw EIniFileException(QStringLiteral("Invalid value name '%1' in %2").arg(Ident, FileName()));
    if (HasLineBreak(Value))
        throw EIniFileException(QStringLiteral("A value of %1 cannot hold a line break ('%2')").arg(FileName(), Id));
    TIniSection* S = FDoc->Find(Section, FCaseSensitive);
    if (!S) S = FDoc->Add(Section.trimmed(), FCaseSensitive);
    if (TIniLine* L = FindLine(S, Id, FCaseSensitive)) {
        // An equal value leaves Raw in place, so the line keeps its original layout.
        if (L->Value == Value) return;
        L->Value = Value;
        // The null Raw makes Render build the line from Ident and Value.
        L->Raw = String();
        return;
    }
    // After the last non-blank line of the section, so that blank lines keep separating sections.
    size_t At = S->Lines.size();
    while (At > 0 && S->Lines[At - 1].Raw.trimmed().isEmpty() && !S->Lines[At - 1].IsValue) --At;
    // The search above also tests IsValue because a changed value line has a null Raw and would
    // pass for blank. With a=1, b=2 and a blank line, At ends at 2 and the new line goes in before
    // the blank one.
    TIniLine L;
    L.IsValue = true;
    L.Ident = Id;
    L.Value = Value;
    S->Lines.insert(S->Lines.begin() + ptrdiff_t(At), L);
}

void TMemIniFile::ReadSection(const String& Section, QStringList& Strings) {
    Strings.clear();
    if (TIniSection* S = FDoc->Find(Section, FCaseSensitive))
        for (const auto& L : S->Lines)
            if (L.IsValue && !Strings.contains(L.Ident, Cs(FCaseSensitive))) Strings.append(L.Ident);
}

void TMemIniFile::ReadSections(QStringList& Strings) { Strings = FDoc->Names(FCaseSensitive); }

void TMemIniFile::ReadSectionValues(const String& Section, QStringList& Strings) {
    Strings.clear();
    QStringList Seen;
    if (TIniSection* S = FDoc->Find(Section, FCaseSensitive))
        for (const auto& L : S->Lines)
            if (L.IsValue && !Seen.contains(L.Ident, Cs(FCaseSensitive))) {
                // The first of repeated idents counts, in agreement with FindLine.
                Seen.append(L.Ident);
                Strings.append(L.Ident + QLatin1Char('=') + L.Value);
            }
}

void TMemIniFile::EraseSection(const String& Section) { FDoc->Erase(Section, FCaseSensitive); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) {
    TIniSection* S = FDoc->Find(Section, FCaseSensitive);
    if (!S) return;
    // Every match in the section is removed; if one of two equal idents stayed, the next read
    // would find it.
    auto& V = S->Lines;
    for (auto It = V.begin(); It != V.end();)
        It = It->IsValue && It->Ident.compare(Ident.trimmed(), Cs(FCaseSensitive)) == 0 ? V.erase(It) : It + 1;
}

bool TMemIniFile::SectionExists(const String& Section) {
    return FDoc->Find(Section, FCaseSensitive) != nullptr;
}

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) {
    return FindLine(FDoc->Find(Section, FCaseSensitive), Ident, FCaseSensitive) != nullptr;
}

void TMemIniFile::UpdateFile() {
    const QStringList Lines = FDoc->Lines();
    String Text;
    for (const String& L : Lines) Text += L + QLatin1String("\r\n");
    QByteArray Bytes;
    // Worked out in a local copy and stored after the write has succeeded, so a failed save does
    // not change the document's form.
    TIniEncoding Enc = FDoc->Encoding;
    if (Enc == TIniEncoding::Ansi)
        for (QChar C : Text)
            if (!IsAnsiChar(C)) {
                Enc = TIniEncoding::Utf8Bom;
                break;
            }
    switch (Enc) {
    case TIniEncoding::Ansi: Bytes = AnsiEncode(Text); break;
    case TIniEncoding::Utf8Bom: Bytes = "\xEF\xBB\xBF" + Text.toUtf8(); break;
    case TIniEncoding::Utf16Bom:
        Bytes = QByteArray("\xFF\xFE", 2) +
                QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * qsizetype(sizeof(char16_t)));
        break;
    }
    if (!WriteFileSafely(FileName(), Bytes))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FileName()));
    FDoc->Encoding = Enc;
    // Taken after the write, so that FileChanged does not mistake our own save for a change from
    // outside.
    QFileInfo Info(FileName());
    FDoc->Exists = true;
    FDoc->Stamp = Info.lastModified().toMSecsSinceEpoch();
    FDoc->Size = Info.size();
}

// Empties the document in memory; the encoding is kept.
void TMemIniFile::Clear() { FDoc->Clear(); }

void TMemIniFile::GetStrings(QStringList& Strings) { Strings = FDoc->Lines(); }

void TMemIniFile::SetStrings(const QStringList& Strings) { FDoc->Parse(Strings); }

void TMemIniFile::Rename(const String& FileName, bool Reload) {
    SetFileName(FileName);
    if (Reload) {
        LoadValues();
    } else {
        // The content now belongs to the new name; a file of that name counts as changed since.
        FDoc->Exists = false;
        // If no file has the new name, FileChanged stays false and the content in memory stands.
        FDoc->Stamp = -1;
        FDoc->Size = -1;
    }
}

// ---------------------------------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(const String& FileName) : TMemIniFile(FileName) {}

// Runs first in each override below, so even a plain read can raise EIniFileException when the
// changed file cannot be opened.
void TIniFile::Refresh() {
    if (FileChanged()) LoadValues();
}

void TIniFile::Commit() {
    try {
        UpdateFile();
    } catch (...) {
        // A failing reload is swallowed here so that the throw below passes on the error of the
        // write.
        try {
            LoadValues();
        } catch (const EIniFileException&) {
        }
        throw;
    }
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    Refresh();
    return TMemIniFile::ReadString(Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // Taking in outside changes first keeps the save, which writes the whole file, from undoing
    // them.
    Refresh();
    TMemIniFile::WriteString(Section, Ident, Value);
    Commit();
}

void TIniFile::ReadSection(const String& Section, QStringList& Strings) {
    Refresh();
    TMemIniFile::ReadSection(Section, Strings);
}

void TIniFile::ReadSections(QStringList& Strings) {
    Refresh();
    TMemIniFile::ReadSections(Strings);
}

void TIniFile::ReadSectionValues(const String& Section, QStringList& Strings) {
    Refresh();
    TMemIniFile::ReadSectionValues(Section, Strings);
}

void TIniFile::EraseSection(const String& Section) {
    Refresh();
    // With nothing to erase the file is not rewritten. The qualified call goes past the override
    // here and so avoids a second check of the disk.
    if (!TMemIniFile::SectionExists(Section)) return;
    TMemIniFile::EraseSection(Section);
    Commit();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    Refresh();
    // As in EraseSection, a missing ident leaves the file untouched.
    if (!TMemIniFile::ValueExists(Section, Ident)) return;
    TMemIniFile::DeleteKey(Section, Ident);
    Commit();
}

bool TIniFile::SectionExists(const String& Section) {
    Refresh();
    return TMemIniFile::SectionExists(Section);
}

bool TIniFile::ValueExists(const String& Section, const String& Ident) {
    Refresh();
    return TMemIniFile::ValueExists(Section, Ident);
}
