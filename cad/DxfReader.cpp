// The tag reader: ASCII DXF bytes into sections of tags that point into the bytes.
#include "cad/DxfModel.h"

#include "platform/core/Codec.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
[[noreturn]] void Fail(int Number, qsizetype Line = 0) {
    String Text = CadErrorText(Number);
    if (Line > 0) Text += QStringLiteral(" (wiersz %1)").arg(Line);
    throw EDxfError(Number, Text);
}

// Parses a group code line: blanks around an optional sign and digits.
bool ParseCode(const char* B, const char* E, int32_t& Code) {
    while (B < E && (*B == ' ' || *B == '\t')) ++B;
    while (E > B && (E[-1] == ' ' || E[-1] == '\t')) --E;
    if (B == E) return false;
    bool Negative = false;
    if (*B == '-') { Negative = true; ++B; }
    if (B == E || E - B > 6) return false;
    int32_t V = 0;
    for (; B < E; ++B) {
        if (*B < '0' || *B > '9') return false;
        V = V * 10 + (*B - '0');
    }
    Code = Negative ? -V : V;
    return true;
}
} // namespace

namespace {
bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_size == B.st_size && A.st_ino == B.st_ino && A.st_mtim.tv_sec == B.st_mtim.tv_sec &&
           A.st_mtim.tv_nsec == B.st_mtim.tv_nsec && A.st_ctim.tv_sec == B.st_ctim.tv_sec &&
           A.st_ctim.tv_nsec == B.st_ctim.tv_nsec;
}
}  // namespace

// The test and the read go through one descriptor opened without waiting, so the file cannot be swapped
// for a pipe in between. A file another program writes while it is read (shorter or longer than when
// the reading began, or written to meanwhile) is refused: what was read is no state the file ever had.
QByteArray DxfReadFileBytes(const QString& Path, qint64 Limit, struct stat* Info) {
    auto Refuse = [](int Number) { throw EDxfError(Number, CadErrorText(Number)); };
    const QByteArray Native = QFile::encodeName(Path);
    const int Fd = ::open(Native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) Refuse(ceOpenFile);
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } Close{Fd};
    struct stat Before {};
    if (::fstat(Fd, &Before) != 0 || !S_ISREG(Before.st_mode) || Before.st_size > Limit) Refuse(ceOpenFile);
    QByteArray Bytes;
    Bytes.resize(qsizetype(Before.st_size));
    qsizetype Done = 0;
    // One byte past the size: a file that grew is seen without another call.
    char Past = 0;
    bool Grew = false;
    for (;;) {
        char* To = Done < Bytes.size() ? Bytes.data() + Done : &Past;
        const size_t Want = Done < Bytes.size() ? size_t(Bytes.size() - Done) : 1;
        const ssize_t N = ::read(Fd, To, Want);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) Refuse(ceOpenFile);
        if (N == 0) break;
        if (To == &Past) {
            Grew = true;
            break;
        }
        Done += N;
    }
    struct stat After {};
    if (::fstat(Fd, &After) != 0) Refuse(ceOpenFile);
    if (Grew || Done != Bytes.size() || !SameFile(Before, After)) Refuse(ceFileChanged);
    if (Info) *Info = Before;
    return Bytes;
}

namespace {
thread_local TDxfProgress* GProgress = nullptr;
}  // namespace

void TDxfProgress::Step(uint64_t Done, uint64_t Total, int From, int To) {
    if (Cancel.load(std::memory_order_relaxed)) throw EDxfCancelled(QString());
    const uint64_t Part = Total ? std::min(Done, Total) * uint64_t(To - From) / Total : 0;
    // Never back: a second reading (a reference) goes on from where the first ended.
    const int Now = From + int(Part);
    int Was = Permille.load(std::memory_order_relaxed);
    while (Now > Was && !Permille.compare_exchange_weak(Was, Now, std::memory_order_relaxed)) {
    }
}

TDxfProgressScope::TDxfProgressScope(TDxfProgress* Progress) : FSaved(GProgress) { GProgress = Progress; }
TDxfProgressScope::~TDxfProgressScope() { GProgress = FSaved; }
TDxfProgress* TDxfProgressScope::Current() { return GProgress; }

class TDxfReader {
public:
    static void Read(TDxfDocument& Doc) {
        const QByteArray& Src = Doc.FSource;
        const char* const Base = Src.constData();
        const size_t Size = size_t(Src.size());
        if (Size >= 0xFFFFFFF0u) Fail(ceDamaged);
        static constexpr char Binary[] = "AutoCAD Binary DXF";
        if (Size >= sizeof(Binary) - 1 && std::memcmp(Base, Binary, sizeof(Binary) - 1) == 0) Fail(ceBinaryDxf);

        size_t Pos = 0;
        qsizetype Line = 1;
        // A byte order mark stays in the prefix.
        if (Size >= 3 && std::memcmp(Base, "\xEF\xBB\xBF", 3) == 0) Pos = 3;
        {
            const void* Nl = std::memchr(Base + Pos, '\n', Size - Pos);
            if (Nl && static_cast<const char*>(Nl) > Base + Pos && static_cast<const char*>(Nl)[-1] == '\r')
                Doc.FLineEnd = "\r\n";
        }

        TDxfSection* Current = nullptr;
        bool SawSection = false;
        bool SawEof = false;
        bool ExpectName = false;
        size_t PrefixEnd = Pos;
        TDxfProgress* const Progress = GProgress;
        uint32_t Countdown = 1;
        while (Pos < Size) {
            // The tags are most of the work of a reading: nine tenths of its progress.
            if (Progress && --Countdown == 0) {
                Progress->Step(Pos, Size, 0, 900);
                Countdown = 1 << 16;
            }
            const size_t Start = Pos;
            // Blank space after the last tag is kept as trailer.
            const char* Nl1 = static_cast<const char*>(std::memchr(Base + Pos, '\n', Size - Pos));
            if (!Nl1) {
                if (DxfTrim(std::string_view(Base + Pos, Size - Pos)).empty() && !Current) break;
                Fail(SawSection ? ceDamaged : ceNotDxf, Line);
            }
            const char* CodeEnd = Nl1;
            if (CodeEnd > Base + Pos && CodeEnd[-1] == '\r') --CodeEnd;
            int32_t Code = 0;
            if (!ParseCode(Base + Pos, CodeEnd, Code)) {
                if (!Current && DxfTrim(std::string_view(Base + Pos, Size - Pos)).find_first_not_of("\r\n") ==
                                    std::string_view::npos)
                    break;
                Fail(SawSection ? ceDamaged : ceNotDxf, Line);
            }
            Pos = size_t(Nl1 - Base) + 1;
            const char* Nl2 = static_cast<const char*>(std::memchr(Base + Pos, '\n', Size - Pos));
            const char* ValueEnd = Nl2 ? Nl2 : Base + Size;
            if (!Nl2 && Pos >= Size) Fail(SawSection ? ceDamaged : ceNotDxf, Line + 1);
            const char* ValueBegin = Base + Pos;
            if (ValueEnd > ValueBegin && ValueEnd[-1] == '\r') --ValueEnd;
            Pos = Nl2 ? size_t(Nl2 - Base) + 1 : Size;
            const std::string_view Value(ValueBegin, size_t(ValueEnd - ValueBegin));
            Line += 2;

            TDxfTag Tag;
            Tag.Code = Code;
            Tag.Value = Value;
            const size_t CodeLine = size_t(ValueBegin - (Base + Start));
            if (CodeLine > TDxfTag::MaxCodeLine) Fail(ceDamaged, Line - 2);
            Tag.SetRaw(CodeLine, Pos - size_t(ValueEnd - Base));

            if (!Current) {
                if (Code == 0 && DxfTrim(Value) == "SECTION") {
                    if (!SawSection) PrefixEnd = Start;
                    SawSection = true;
                    Doc.FSections.emplace_back();
                    Current = &Doc.FSections.back();
                    Current->Tags.reserve(64);
                    Current->Tags.push_back(Tag);
                    ExpectName = true;
                    continue;
                }
                if (Code == 0 && DxfTrim(Value) == "EOF" && SawSection) {
                    Doc.FTrailer = Src.mid(qsizetype(Start));
                    SawEof = true;
                    Pos = Size;
                    break;
                }
                if (Code == 999 && !SawSection) continue;   // comments before the first section
                if (!SawSection) Fail(ceNotDxf, Line - 2);
                // Tags between sections: kept in a section of their own with no name.
                if (Doc.FSections.empty() || !Doc.FSections.back().Name.isEmpty() ||
                    Doc.FSections.back().Tags.empty() || Doc.FSections.back().Tags.front().Code == 0) {
                    Doc.FSections.emplace_back();
                    Doc.FSections.back().Name.clear();
                }
                Doc.FSections.back().Tags.push_back(Tag);
                continue;
            }
            if (ExpectName) {
                ExpectName = false;
                if (Code != 2) Fail(ceDamaged, Line - 2);
                Current->Name = QByteArray(Value.data(), qsizetype(Value.size())).trimmed();
                // The entities are most of a big drawing: room for every tag left in the file at once, so
                // that the tags are not copied while they grow (a copy held the old and new arrays).
                if (Current->Name == "ENTITIES")
                    Current->Tags.reserve(size_t(std::count(Base + Pos, Base + Size, '\n')) / 2 + 2);
                else if (Current->Name == "BLOCKS" || Current->Name == "OBJECTS") Current->Tags.reserve(size_t(Size / 200));
            }
            Current->Tags.push_back(Tag);
            if (Code == 0 && Value.size() >= 6 && DxfTrim(Value) == "ENDSEC") {
                if (Current->Tags.capacity() - Current->Tags.size() > Current->Tags.size() / 4 + 64)
                    Current->Tags.shrink_to_fit();
                Current = nullptr;
            }
        }
        if (Current) Fail(ceDamaged, Line);
        if (!SawSection) Fail(ceNotDxf);
        // A file ends with EOF: one that stops between sections was cut (a copy broken off, a file read
        // while written) and would read as a whole drawing without the sections that followed.
        if (!SawEof) Fail(ceDamaged, Line);
        // A text drawing holds no NUL byte up to its EOF: every other reader ends a name or a text there,
        // and would read another drawing than ours (a layer named by NULs and "RURY" is a layer with no
        // name to them). Refused, as damaged, at the line that holds it.
        const size_t Tagged = Size - size_t(Doc.FTrailer.size());
        if (const void* Nul = std::memchr(Base, '\0', Tagged))
            Fail(ceDamaged, qsizetype(std::count(Base, static_cast<const char*>(Nul), '\n')) + 1);
        Doc.FPrefix = Src.left(qsizetype(PrefixEnd));
        // Trailing bytes that are no tag (blank lines) without an EOF.
        if (Doc.FTrailer.isEmpty() && Pos < Size) Doc.FTrailer = Src.mid(qsizetype(Pos));

        // Release and code page from the header.
        Doc.FRelease = TDxfRelease::R12;
        const std::string_view Ver = DxfTrim(Doc.HeaderVariable("$ACADVER").String(1));
        if (Ver.size() == 6 && (Ver[0] == 'A' || Ver[0] == 'a') && (Ver[1] == 'C' || Ver[1] == 'c')) {
            const int64_t N = DxfToInt(Ver.substr(2), 0);
            if (N >= 1032) Doc.FRelease = TDxfRelease::R2018;
            else if (N >= 1027) Doc.FRelease = TDxfRelease::R2013;
            else if (N >= 1024) Doc.FRelease = TDxfRelease::R2010;
            else if (N >= 1021) Doc.FRelease = TDxfRelease::R2007;
            else if (N >= 1018) Doc.FRelease = TDxfRelease::R2004;
            else if (N >= 1015) Doc.FRelease = TDxfRelease::R2000;
            else if (N >= 1014) Doc.FRelease = TDxfRelease::R14;
            else if (N >= 1012) Doc.FRelease = TDxfRelease::R13;
        }
        if (Doc.FRelease >= TDxfRelease::R2007) Doc.FCodePage = CP_UTF8;
        else {
            const uint32_t Page = DxfCodePageFromName(Doc.HeaderVariable("$DWGCODEPAGE").String(3));
            Doc.FCodePage = Page && Page != CP_UTF8 ? Page : 1252;
        }
        // The next free handle.
        Doc.FNextHandle = DxfToHandle(Doc.HeaderVariable("$HANDSEED").String(5));
    }
};

TDxfDocument::TDxfDocument() = default;
TDxfDocument::~TDxfDocument() = default;

std::unique_ptr<TDxfDocument> TDxfDocument::Read(const QByteArray& Bytes) {
    std::unique_ptr<TDxfDocument> Doc(new TDxfDocument());
    Doc->FSource = Bytes;
    TDxfReader::Read(*Doc);
    Doc->Index();
    if (GProgress) GProgress->Step(1, 1, 0, 950);
    return Doc;
}
