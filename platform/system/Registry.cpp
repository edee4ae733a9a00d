/*
 * Keeps a registry of keys and typed values in text files, one per root, behind TRegistry and the
 * section-and-default style of TRegIniFile. An open key is only a root and a path: an access asks
 * the shared store for the root, which rereads a changed file, and then looks the path up again.
 * Changes go into the tree in memory, and Save writes the whole root file, or marks it dirty until
 * the outermost TRegistryBatch commits. Rereading replaces the tree, so no node or value pointer
 * may be kept across a call of Root or Save.
 */
#include "Registry.h"

#include "ConfigFiles.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <sys/stat.h>

IMPLEMENT_CLASS(TRegistry, TObject)
IMPLEMENT_CLASS(TRegIniFile, TRegistry)

namespace {

// ---------------------------------------------------------------------------------------------------
// The tree of one root

struct TRegValue {
    // The spelling given by the writer; lookups ignore case. An empty name is the key's default
    // value, written as @ in the file.
    String Name;
    uint32_t Type = REG_SZ;
    String Text;       // REG_SZ, REG_EXPAND_SZ
    int32_t Int = 0;   // REG_DWORD
    QByteArray Bytes;  // every other type
};

// Gives the map key for a name. Whatever inserts into or erases from SubKeys directly must fold
// first, or the entry is not found again.
String Fold(const String& S) { return S.toUpper(); }

// A name as its folded key would read, made on the fly: an ASCII name is looked up without a folded copy.
struct TFoldProbe {
    QStringView Name;
};

// Only ASCII names may go through the probe. Upper-casing other text can need tables or even
// change the length, as with a sharp s that becomes SS, and those names take the folded copy
// instead.
bool IsAsciiName(QStringView N) {
    for (QChar C : N)
        if (C.unicode() >= 0x80) return false;
    return true;
}

// The order of the folded keys (as QString's operator<); a probe compares as its folded name would.
struct TFoldLess {
    using is_transparent = void;
    // Compares code unit by code unit, raising only a-z of the probe, since the key is folded
    // already. Key "SOFT" against probe "soft" gives 0; against "software" the common part is
    // equal and the shorter key sorts first, giving -1. It must agree with the String order above,
    // or lookups in the map would go astray.
    static int Compare(QStringView Key, QStringView Probe) {
        const qsizetype N = std::min(Key.size(), Probe.size());
        for (qsizetype I = 0; I < N; ++I) {
            char16_t P = Probe[I].unicode();
            if (P >= u'a' && P <= u'z') P = char16_t(P - 32);
            const char16_t K = Key[I].unicode();
            if (K != P) return K < P ? -1 : 1;
        }
        return Key.size() < Probe.size() ? -1 : Key.size() > Probe.size() ? 1 : 0;
    }
    bool operator()(const String& A, const String& B) const { return A < B; }
    bool operator()(const String& Key, TFoldProbe P) const { return Compare(Key, P.Name) < 0; }
    // The arguments are swapped here: the probe is less than the key when the key compares greater
    // than the probe.
    bool operator()(TFoldProbe P, const String& Key) const { return Compare(Key, P.Name) > 0; }
};

struct TRegNode {
    String Name;
    std::map<String, std::unique_ptr<TRegNode>, TFoldLess> SubKeys;  // by folded name: enumerates sorted
    std::vector<TRegValue> Values;                                   // in creation order

    TRegNode* Sub(QStringView N) const {
        const auto It = IsAsciiName(N) ? SubKeys.find(TFoldProbe{N}) : SubKeys.find(Fold(N.toString()));
        return It == SubKeys.end() ? nullptr : It->second.get();
    }
    // Returns the existing child when one matches without regard to case, so the first spelling of
    // a name stays. The raw pointer is taken before ownership moves into the map, and it stays
    // valid while other children are added.
    TRegNode* AddSub(QStringView N) {
        if (TRegNode* Old = Sub(N)) return Old;
        auto C = std::make_unique<TRegNode>();
        C->Name = N.toString();
        TRegNode* Made = C.get();
        SubKeys.emplace(Fold(C->Name), std::move(C));
        return Made;
    }
    // The result points into the vector, so adding or erasing a value makes it invalid.
    TRegValue* Value(const String& N) {
        for (auto& V : Values)
            if (V.Name.compare(N, Qt::CaseInsensitive) == 0) return &V;
        return nullptr;
    }
    // Copies the whole subtree. Only the top node takes the new name; the children keep their own
    // spelling and map keys.
    std::unique_ptr<TRegNode> Clone(const String& NewName) const {
        auto C = std::make_unique<TRegNode>();
        C->Name = NewName;
        C->Values = Values;
        for (const auto& [Key, Child] : SubKeys) C->SubKeys[Key] = Child->Clone(Child->Name);
        return C;
    }
};

// ---------------------------------------------------------------------------------------------------
// The text layout of a root file

String Quote(const String& S) {
    String R;
    R.reserve(S.size() + 2);
    R += QLatin1Char('"');
    for (QChar C : S) {
        switch (C.unicode()) {
        case '\\': R += QLatin1String("\\\\"); break;
        case '"': R += QLatin1String("\\\""); break;
        case '\n': R += QLatin1String("\\n"); break;
        case '\r': R += QLatin1String("\\r"); break;
        case '\t': R += QLatin1String("\\t"); break;
        default:
            if (C.unicode() < 0x20 || C.unicode() == 0x7F)
                R += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QLatin1Char('0'));
            else
                R += C;
        }
    }
    R += QLatin1Char('"');
    return R;
}

// Reads a quoted text starting at Line[Pos] == '"'; Pos ends after the closing quote.
bool Unquote(const String& Line, int& Pos, String& Out) {
    // Out is cleared first and may hold a partial text when the result is false; Pos moves only on
    // success.
    Out.clear();
    if (Pos >= Line.size() || Line[Pos] != QLatin1Char('"')) return false;
    for (int I = Pos + 1; I < Line.size(); ++I) {
        QChar C = Line[I];
        if (C == QLatin1Char('"')) {
            Pos = I + 1;
            return true;
        }
        if (C != QLatin1Char('\\')) {
            Out += C;
            continue;
        }
        if (++I >= Line.size()) return false;
        switch (Line[I].unicode()) {
        case '\\': Out += QLatin1Char('\\'); break;
        case '"': Out += QLatin1Char('"'); break;
        case 'n': Out += QLatin1Char('\n'); break;
        case 'r': Out += QLatin1Char('\r'); break;
        case 't': Out += QLatin1Char('\t'); break;
        case 'u': {
            bool Ok = false;
            uint Code = Line.mid(I + 1, 4).toUInt(&Ok, 16);
            if (!Ok || I + 4 >= Line.size()) return false;
            Out += QChar(char16_t(Code));
            I += 4;
            break;
        }
        default: return false;
        }
    }
    return false;
}

String HexBytes(const QByteArray& B) {
    String R;
    R.reserve(B.size() * 3);
    for (int I = 0; I < B.size(); ++I) {
        if (I) R += QLatin1Char(',');
        // The cast to an unsigned byte keeps values from 0x80 up at two digits, where a signed
        // char would turn negative.
        R += QStringLiteral("%1").arg(uint8_t(B[I]), 2, 16, QLatin1Char('0'));
    }
    return R;
}

void WriteNode(const TRegNode& Node, const String& Path, QByteArray& Out, bool IsRoot) {
    // A root without values needs no section, but a lower key gets one even when empty, since the
    // section line is the only thing that makes it exist after the next read.
    if (!IsRoot || !Node.Values.empty()) {
        Out += '[' + Path.toUtf8() + "]\r\n";
        for (const auto& V : Node.Values) {
            String Line = V.Name.isEmpty() ? QStringLiteral("@") : Quote(V.Name);
            Line += QLatin1Char('=');
            switch (V.Type) {
            case REG_SZ: Line += Quote(V.Text); break;
            case REG_EXPAND_SZ: Line += QLatin1String("expand:") + Quote(V.Text); break;
            // Goes through unsigned so that negative numbers fit eight digits: -1 is written as
            // dword:ffffffff, and ParseValue reads it back the same way.
            case REG_DWORD: Line += QStringLiteral("dword:%1").arg(uint32_t(V.Int), 8, 16, QLatin1Char('0')); break;
            case REG_BINARY: Line += QLatin1String("hex:") + HexBytes(V.Bytes); break;
            // Other types keep their number in hex between the parentheses, so type 7 is written
            // as hex(7): and returns with the same type.
            default: Line += QStringLiteral("hex(%1):").arg(V.Type, 0, 16) + HexBytes(V.Bytes); break;
            }
            Out += Line.toUtf8() + "\r\n";
        }
        Out += "\r\n";
    }
    for (const auto& [Key, Child] : Node.SubKeys) WriteNode(*Child, Path + QLatin1Char('\\') + Child->Name, Out, false);
}

bool ParseHex(const String& Text, QByteArray& Out) {
    Out.clear();
    // Empty parts are dropped, so a comma left at the end and an empty list are both accepted; the
    // latter gives no bytes.
    const QStringList Parts = Text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const String& P : Parts) {
        bool Ok = false;
        uint B = P.trimmed().toUInt(&Ok, 16);
        if (!Ok || B > 255) return false;
        Out += char(B);
    }
    return true;
}

// Reads one name=data line, the counterpart of the switch in WriteNode. On false V may be half
// filled, so the caller has to throw it away.
bool ParseValue(const String& Line, TRegValue& V) {
    int Pos = 0;
    if (Line.startsWith(QLatin1Char('@'))) {
        V.Name.clear();
        Pos = 1;
    } else if (!Unquote(Line, Pos, V.Name)) {
        return false;
    }
    if (Pos >= Line.size() || Line[Pos] != QLatin1Char('=')) return false;
    const String Data = Line.mid(Pos + 1);
    if (Data.startsWith(QLatin1Char('"'))) {
        int P = 0;
        V.Type = REG_SZ;
        return Unquote(Data, P, V.Text);
    }
    if (Data.startsWith(QLatin1String("expand:"))) {
        int P = 7;
        V.Type = REG_EXPAND_SZ;
        return Unquote(Data, P, V.Text);
    }
    if (Data.startsWith(QLatin1String("dword:"))) {
        bool Ok = false;
        V.Type = REG_DWORD;
        V.Int = int32_t(Data.mid(6).trimmed().toUInt(&Ok, 16));
        return Ok;
    }
    if (Data.startsWith(QLatin1String("hex:"))) {
        V.Type = REG_BINARY;
        return ParseHex(Data.mid(4), V.Bytes);
    }
    if (Data.startsWith(QLatin1String("hex("))) {
        int Close = Data.indexOf(QLatin1String("):"));
        if (Close < 0) return false;
        bool Ok = false;
        // The number starts at index 4, after "hex(". In "hex(7):" Close is 5, which leaves the
        // one character "7".
        V.Type = Data.mid(4, Close - 4).toUInt(&Ok, 16);
        if (!Ok) return false;
        if (!ParseHex(Data.mid(Close + 2), V.Bytes)) return false;
        // Our own writer never writes these types as hex; accept them from a hand-made file.
        if (V.Type == REG_SZ || V.Type == REG_EXPAND_SZ) {
            const QByteArray B = V.Bytes;
            // Two bytes make one UTF-16 unit, and an odd last byte is ignored. On a little-endian
            // machine 41,00,42,00,00,00 gives "AB", as the text is cut at the first NUL.
            V.Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2);
            int Nul = V.Text.indexOf(QChar(0));
            if (Nul >= 0) V.Text.truncate(Nul);
        } else if (V.Type == REG_DWORD) {
            if (V.Bytes.size() != 4) return false;
            // The lowest byte comes first, so 01,02,00,00 gives 0x0201, or 513. The last byte is
            // widened to uint32_t before the shift because shifting it as an int could reach the
            // sign bit.
            uint32_t U = uint8_t(V.Bytes[0]) | uint8_t(V.Bytes[1]) << 8 | uint8_t(V.Bytes[2]) << 16 |
                         uint32_t(uint8_t(V.Bytes[3])) << 24;
            V.Int = int32_t(U);
        }
        return true;
    }
    return false;
}

// Levels of keys below a root, as on the system modelled. The tree is written and freed by recursion:
// the bound keeps that within the stack whatever a file or a caller asks for.
constexpr int MaxKeyDepth = 512;

// Counts the levels below Node: 0 for a key without subkeys, 2 for one with a child and a
// grandchild.
int SubtreeDepth(const TRegNode& Node) {
    int Depth = 0;
    for (const auto& [Key, Child] : Node.SubKeys) Depth = std::max(Depth, 1 + SubtreeDepth(*Child));
    return Depth;
}

// Adds the sections of the file to Tree, skipping with a warning what it cannot read instead of
// giving up. A section that occurs twice is merged, since AddSub returns the node already there.
void ParseRoot(const QByteArray& Bytes, const String& RootName, TRegNode& Tree) {
    QStringList Lines = QString::fromUtf8(Bytes).split(QLatin1Char('\n'));
    TRegNode* Current = nullptr;
    for (int I = 0; I < Lines.size(); ++I) {
        String Line = Lines[I];
        while (Line.endsWith(QLatin1Char('\r'))) Line.chop(1);
        // Continuation lines of long hex values.
        while (Line.endsWith(QLatin1Char('\\')) && !Line.startsWith(QLatin1Char('[')) && I + 1 < Lines.size()) {
            Line.chop(1);
            String Next = Lines[++I];
            while (Next.endsWith(QLatin1Char('\r'))) Next.chop(1);
            Line += Next.trimmed();
        }
        if (Line.trimmed().isEmpty() || Line.startsWith(QLatin1Char(';'))) continue;
        if (Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']'))) {
            // The parts are views into Line, which lives until the end of this pass; AddSub makes
            // its own copy of a name. Part 0 is the root's name, so the depth is one less than the
            // number of parts.
            const QList<QStringView> Parts = QStringView(Line).sliced(1, Line.size() - 2).split(u'\\', Qt::SkipEmptyParts);
            // Reset before the checks, so the values under a refused section are dropped and do
            // not land in the section before it.
            Current = nullptr;
            if (Parts.isEmpty() || Parts[0].compare(RootName, Qt::CaseInsensitive) != 0) continue;
            if (Parts.size() - 1 > MaxKeyDepth) {
                qWarning("Registry file of %s: key deeper than %d levels at line %d skipped", qPrintable(RootName),
                         MaxKeyDepth, I + 1);
                continue;
            }
            Current = &Tree;
            for (int P = 1; P < Parts.size(); ++P) Current = Current->AddSub(Parts[P]);
            continue;
        }
        // This also passes over the version line at the top of the file, which comes before any
        // section.
        if (!Current) continue;
        TRegValue V;
        if (!ParseValue(Line, V)) {
            qWarning("Registry file of %s: unreadable line %d skipped", qPrintable(RootName), I + 1);
            continue;
        }
        // A repeated name replaces the earlier value but keeps its place in the order: the last
        // line wins.
        if (TRegValue* Old = Current->Value(V.Name))
            *Old = V;
        else
            Current->Values.push_back(V);
    }
}

// ---------------------------------------------------------------------------------------------------
// The process-wide store

// What a root's file looked like when last read: another process may change it under us.
struct TFileState {
    // The default state stands for a missing file. It compares like any other, so a file that
    // appears or vanishes also causes a new read.
    bool Exists = false;
    qint64 Stamp = 0;   // modification time in ns
    qint64 Size = -1;
    quint64 Inode = 0;  // a file written anew (safely, by rename) is another file
    bool operator==(const TFileState&) const = default;
};

struct TRegRoot {
    HKEY Key = 0;
    TRegNode Tree;
    bool Loaded = false;
    bool ReadOnly = false;
    TFileState File;
    bool Dirty = false;  // changed inside a batch, not yet written
    QByteArray Path;     // the file's name as the system takes it; empty until first asked
};

struct TRegStore {
    String Folder;
    // A std::map leaves its elements in place when others are added, so a TRegRoot reference stays
    // good while further roots are used.
    std::map<HKEY, TRegRoot> Roots;
    int BatchDepth = 0;

    String FileName(HKEY Key) const {
        return (Folder.isEmpty() ? RegistryFolder() : Folder) + QLatin1Char('/') + RegistryRootName(Key) +
               QLatin1String(".reg");
    }

    // Every access looks whether another process changed the file: one stat(2) of a name made once.
    TFileState Stat(TRegRoot& R) const {
        // The name is made once and kept, so a change of folder has to clear Path, as
        // RegistryReload does.
        if (R.Path.isEmpty()) R.Path = QFile::encodeName(FileName(R.Key));
        struct stat St;
        if (::stat(R.Path.constData(), &St) != 0 || !S_ISREG(St.st_mode)) return {};
        return {true, qint64(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec, qint64(St.st_size),
                quint64(St.st_ino)};
    }

    // The root with the content of its file, read again when the file changed since.
    TRegRoot& Root(HKEY Key) {
        TRegRoot& R = Roots[Key];
        R.Key = Key;
        // Taken before the file is read: if another process writes in between, the stored state is
        // the older one, and the next access sees a difference and reads again. The call also
        // fills R.Path, which the open below needs.
        const TFileState Now = Stat(R);
        // A dirty root is not read again, even if its file changed, because that would lose the
        // changes of the running batch. When the batch is written, its tree replaces the file.
        if (R.Loaded && (R.Dirty || Now == R.File)) return R;
        R.Tree = TRegNode();
        QFile F(QFile::decodeName(R.Path));
        if (Now.Exists && F.open(QIODevice::ReadOnly)) ParseRoot(F.readAll(), RegistryRootName(Key), R.Tree);
        R.Loaded = true;
        R.File = Now;
        return R;
    }

    // Writes the root's file safely; on failure the root goes back to the file's content.
    bool Save(TRegRoot& R) {
        // Inside a batch nothing is written yet, so true means only that the change was accepted;
        // a write error shows up in Commit.
        if (BatchDepth > 0) {
            R.Dirty = true;
            return true;
        }
        R.Dirty = false;
        QByteArray Out = "Windows Registry Editor Version 5.00\r\n\r\n";
        WriteNode(R.Tree, RegistryRootName(R.Key), Out, true);
        const String Name = FileName(R.Key);
        if (!QDir().mkpath(QFileInfo(Name).absolutePath()) || !WriteFileSafely(Name, Out)) {
            // Clearing Loaded forces Root to read the file again, which drops the change that
            // could not be written. Callers must not touch their node pointers after a false
            // result.
            R.Loaded = false;
            Root(R.Key);
            return false;
        }
        // Remembers the file just written, so that the next access does not take our own write for
        // a change from outside.
        R.File = Stat(R);
        return true;
    }
};

TRegStore& Store() {
    static TRegStore S;
    return S;
}
}  // namespace

TRegistryBatch::TRegistryBatch() { ++Store().BatchDepth; }

TRegistryBatch::~TRegistryBatch() {
    // Only the outermost batch writes; inner ones just count down. The result of Commit is lost
    // here, so code that must know about a failed write calls Commit itself before the batch ends.
    if (Store().BatchDepth == 1) Commit();
    --Store().BatchDepth;
}

bool TRegistryBatch::Commit() {
    TRegStore& S = Store();
    const int Depth = S.BatchDepth;
    // With the depth at 0 Save really writes instead of marking the root dirty again. The old
    // depth is restored afterwards, so a batch can go on collecting changes after a Commit.
    S.BatchDepth = 0;
    bool Ok = true;
    for (auto& [Key, R] : S.Roots)
        if (R.Dirty && !S.Save(R)) Ok = false;
    S.BatchDepth = Depth;
    return Ok;
}

namespace {

HKEY NextHandle() {
    // The first handle is 0x1001. Handles never become 0, which stands for "no key open", and stay
    // below 0x80000000, where Windows has its predefined roots. Nothing is looked up by them.
    static HKEY H = 0x1000;
    if (++H >= 0x80000000u) H = 0x1001;
    return H;
}

bool ValidKeyName(const String& Name) {
    for (QChar C : Name)
        if (C.unicode() < 0x20) return false;
    // The length is in UTF-16 units, at most 255. Backslashes need no test, because callers check
    // names already split at them.
    return !Name.isEmpty() && Name.size() <= 255;
}

TRegNode* FindNode(TRegNode& Tree, const QStringList& Path) {
    // An empty path gives the root node itself, so callers that must not act on the root test for
    // that first.
    TRegNode* N = &Tree;
    for (const String& P : Path) {
        N = N->Sub(P);
        if (!N) return nullptr;
    }
    return N;
}

// The same for a path of names between backslashes (empty ones ignored), taken apart without copies.
TRegNode* FindNode(TRegNode& Tree, QStringView Path) {
    TRegNode* N = &Tree;
    for (qsizetype At = 0; N && At < Path.size();) {
        qsizetype End = At;
        while (End < Path.size() && Path[End] != u'\\') ++End;
        if (End > At) N = N->Sub(Path.sliced(At, End - At));
        At = End + 1;
    }
    return N;
}

[[noreturn]] void RaiseCreate(const String& Key) {
    throw ERegistryException(QStringLiteral("Failed to create key %1").arg(Key));
}
[[noreturn]] void RaiseGet(const String& Name) {
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(Name));
}
[[noreturn]] void RaiseSet(const String& Name) {
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name));
}
[[noreturn]] void RaiseType(const String& Name) {
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name));
}

TRegDataType DataType(uint32_t Type) {
    switch (Type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

int32_t DataSize(const TRegValue& V) {
    switch (V.Type) {
    case REG_SZ:
    // Counts characters, not bytes, plus one for the closing NUL of the Windows convention: "abc"
    // gives 4 and an empty text 1.
    case REG_EXPAND_SZ: return int32_t(V.Text.size()) + 1;
    case REG_DWORD: return 4;
    default: return int32_t(V.Bytes.size());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

String RegistryRootName(HKEY Root) {
    switch (Root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    // The empty name marks an unknown root, and ResolvePath relies on it to refuse one.
    default: return String();
    }
}

String RegistryFolder() {
    if (!Store().Folder.isEmpty()) return Store().Folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/ArdDO16_32Server/registry");
}

void SetRegistryFolder(const String& Folder) {
    Store().Folder = Folder;
    RegistryReload();
}

String RegistryFileName(HKEY Root) { return Store().FileName(Root); }

void RegistryReload() {
    for (auto& [Key, R] : Store().Roots) {
        R.Loaded = false;
        R.Tree = TRegNode();
        // The ReadOnly mark is left alone: it belongs to the root, not to the content of its file.
        R.Path.clear();  // the folder may have changed
    }
}

void SetRegistryRootReadOnly(HKEY Root, bool ReadOnly) { Store().Roots[Root].ReadOnly = ReadOnly; }

// ---------------------------------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry() = default;

TRegistry::TRegistry(uint32_t AAccess) : FAccess(AAccess) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value) {
    if (Value == FRootKey) return;
    // The current path has a meaning only under the old root. Setting the same root again returns
    // earlier and leaves the key open.
    CloseKey();
    FRootKey = Value;
}

void TRegistry::CloseKey() {
    FCurrentKey = 0;
    FCurrentPath.clear();
    FWritable = false;
}

bool TRegistry::ResolvePath(const String& Key, QStringList& Path) const {
    String Joined;
    if (!ResolvePath(Key, Joined)) return false;
    Path = Joined.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return true;
}

// Makes a path below the root with single backslashes and none at the ends. With "Software\App"
// open, "Sub" gives "Software\App\Sub", "\Other\\Sub" gives "Other\Sub", and an empty Key gives
// the open key itself. Path must not be FCurrentPath or Key, since it is cleared while both are
// still being read.
bool TRegistry::ResolvePath(const String& Key, String& Path) const {
    if (RegistryRootName(FRootKey).isEmpty()) return false;
    const bool Relative = !Key.startsWith(QLatin1Char('\\'));
    const QStringView Base = (Relative && FCurrentKey) ? QStringView(FCurrentPath) : QStringView();
    // The usual key, plain names between single backslashes, is appended whole.
    bool Plain = Relative && !Key.isEmpty() && !Key.endsWith(QLatin1Char('\\'));
    // Starting at 1 is enough, because a relative key has no backslash at index 0. Two in a row
    // send the key to the slow loop below.
    for (qsizetype I = 1; Plain && I < Key.size(); ++I) Plain = !(Key[I] == u'\\' && Key[I - 1] == u'\\');
    if (Plain && Base.isEmpty()) {
        Path = Key;
        return true;
    }
    Path.clear();
    Path.reserve(Base.size() + 1 + Key.size());
    Path += Base;
    if (Plain) {
        Path += QLatin1Char('\\');
        Path += Key;
        return true;
    }
    for (qsizetype At = 0; At < Key.size();) {
        qsizetype End = Key.indexOf(QLatin1Char('\\'), At);
        if (End < 0) End = Key.size();
        if (End > At) {
            if (!Path.isEmpty()) Path += QLatin1Char('\\');
            Path += QStringView(Key).sliced(At, End - At);
        }
        At = End + 1;
    }
    return true;
}

// Opens by path and changes the object only at the end, so after a false result the key that was
// open before is still open.
bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    String Joined;
    if (!ResolvePath(Key, Joined)) return false;
    TRegRoot& R = Store().Root(FRootKey);
    const bool WantWrite = (FAccess & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
    // As on a root without rights: a key opened for writing cannot be opened at all.
    if (WantWrite && R.ReadOnly) return false;
    TRegNode* N = FindNode(R.Tree, Joined);
    if (!N) {
        const QStringList Path = Joined.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (!CanCreate || Path.size() > MaxKeyDepth) return false;
        // All names are checked before the first AddSub, so a bad name at the end of the path
        // leaves no half-made branch in the tree.
        for (const String& P : Path)
            if (!ValidKeyName(P)) return false;
        N = &R.Tree;
        for (const String& P : Path) N = N->AddSub(P);
        if (!Store().Save(R)) return false;
    }
    // The relative name has been joined with the old path by now, so the old key can go.
    CloseKey();
    FCurrentPath = std::move(Joined);
    FCurrentKey = NextHandle();
    FWritable = WantWrite;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
    const uint32_t Saved = FAccess;
    // KEY_READ has neither of the two write rights OpenKey looks for. The key therefore opens on a
    // read-only root too, and FWritable stays false, which makes later writes fail.
    FAccess = KEY_READ;
    bool Result = OpenKey(Key, false);
    FAccess = Saved;
    return Result;
}

bool TRegistry::CreateKey(const String& Key) {
    QStringList Path;
    if (!ResolvePath(Key, Path) || Path.isEmpty()) RaiseCreate(Key);
    TRegRoot& R = Store().Root(FRootKey);
    // An existing key counts as success even on a read-only root; the checks below matter only
    // when something has to be made.
    if (FindNode(R.Tree, Path)) return true;
    if (R.ReadOnly || Path.size() > MaxKeyDepth) RaiseCreate(Key);
    for (const String& P : Path)
        if (!ValidKeyName(P)) RaiseCreate(Key);
    TRegNode* N = &R.Tree;
    for (const String& P : Path) N = N->AddSub(P);
    if (!Store().Save(R)) RaiseCreate(Key);
    return true;
}

bool TRegistry::DeleteKey(const String& Key) {
    QStringList Path;
    if (!ResolvePath(Key, Path) || Path.isEmpty()) return false;
    TRegRoot& R = Store().Root(FRootKey);
    if (R.ReadOnly) return false;
    const String Last = Path.takeLast();
    TRegNode* Parent = FindNode(R.Tree, Path);
    if (!Parent || !Parent->Sub(Last)) return false;
    // Erasing the node frees everything below it. An object that has such a key open keeps its
    // path, but finds no node there on its next access.
    Parent->SubKeys.erase(Fold(Last));
    return Store().Save(R);
}

bool TRegistry::KeyExists(const String& Key) {
    String Path;
    if (!ResolvePath(Key, Path)) return false;
    return FindNode(Store().Root(FRootKey).Tree, Path) != nullptr;
}

void TRegistry::MoveKey(const String& OldName, const String& NewName, bool Delete) {
    QStringList From, To;
    if (!ResolvePath(OldName, From) || !ResolvePath(NewName, To) || From.isEmpty() || To.isEmpty()) return;
    TRegRoot& R = Store().Root(FRootKey);
    TRegNode* Source = FindNode(R.Tree, From);
    // The target must not exist yet: moving never merges two keys.
    if (!Source || FindNode(R.Tree, To) || R.ReadOnly) return;
    // A key cannot be moved below itself.
    if (To.size() > From.size()) {
        bool Inside = true;
        // Compares folded names, as the tree does. From "A\B" to "a\b\C" counts as inside, since
        // the source would become its own parent.
        for (int I = 0; I < From.size() && Inside; ++I) Inside = Fold(From[I]) == Fold(To[I]);
        if (Inside) return;
    }
    for (const String& P : To)
        if (!ValidKeyName(P)) return;
    // The deepest key of the copy lies at the target's level plus the depth of the source. A
    // source with two levels below it moved to level 511 would reach 513 and is refused.
    if (To.size() + SubtreeDepth(*Source) > MaxKeyDepth) return;
    // The copy has to be made before the erase below, which frees Source.
    std::unique_ptr<TRegNode> Copy = Source->Clone(To.last());
    if (Delete) {
        const String Last = From.takeLast();
        FindNode(R.Tree, From)->SubKeys.erase(Fold(Last));
    }
    const String Last = To.takeLast();
    TRegNode* Parent = &R.Tree;
    for (const String& P : To) Parent = Parent->AddSub(P);
    Parent->SubKeys[Fold(Last)] = std::move(Copy);
    Store().Save(R);
}

bool TRegistry::DeleteValue(const String& Name) {
    if (!FCurrentKey || !FWritable) return false;
    TRegRoot& R = Store().Root(FRootKey);
    TRegNode* N = FindNode(R.Tree, FCurrentPath);
    if (!N || R.ReadOnly) return false;
    for (auto It = N->Values.begin(); It != N->Values.end(); ++It)
        if (It->Name.compare(Name, Qt::CaseInsensitive) == 0) {
            N->Values.erase(It);
            // Returns at once, because the erase has made the iterator invalid.
            return Store().Save(R);
        }
    return false;
}

bool TRegistry::GetDataInfo(const String& Name, TRegDataInfo& Value) {
    Value = TRegDataInfo();
    if (!FCurrentKey) return false;
    TRegNode* N = FindNode(Store().Root(FRootKey).Tree, FCurrentPath);
    TRegValue* V = N ? N->Value(Name) : nullptr;
    if (!V) return false;
    Value.RegData = DataType(V->Type);
    Value.DataSize = DataSize(*V);
    return true;
}

bool TRegistry::ValueExists(const String& Name) {
    TRegDataInfo Info;
    return GetDataInfo(Name, Info);
}

int32_t TRegistry::GetDataSize(const String& Name) {
    TRegDataInfo Info;
    // -1 tells a missing value from an empty binary one, whose size is 0.
    return GetDataInfo(Name, Info) ? Info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const String& Name) {
    TRegDataInfo Info;
    return GetDataInfo(Name, Info) ? Info.RegData : rdUnknown;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
    Value = TRegKeyInfo();
    if (!FCurrentKey) return false;
    TRegNode* N = FindNode(Store().Root(FRootKey).Tree, FCurrentPath);
    if (!N) return false;
    Value.NumSubKeys = int32_t(N->SubKeys.size());
    for (const auto& [Key, Child] : N->SubKeys) Value.MaxSubKeyLen = std::max(Value.MaxSubKeyLen, int32_t(Child->Name.size()));
    Value.NumValues = int32_t(N->Values.size());
    for (const auto& V : N->Values) {
        Value.MaxValueLen = std::max(Value.MaxValueLen, int32_t(V.Name.size()));
        // Text counts its closing NUL here through DataSize, while the two name lengths do not
        // include one.
        Value.MaxDataLen = std::max(Value.MaxDataLen, DataSize(V));
    }
    return true;
}

void TRegistry::GetKeyNames(QStringList& Strings) {
    Strings.clear();
    if (!FCurrentKey) return;
    if (TRegNode* N = FindNode(Store().Root(FRootKey).Tree, FCurrentPath))
        for (const auto& [Key, Child] : N->SubKeys) Strings.append(Child->Name);
}

void TRegistry::GetValueNames(QStringList& Strings) {
    Strings.clear();
    if (!FCurrentKey) return;
    if (TRegNode* N = FindNode(Store().Root(FRootKey).Tree, FCurrentPath))
        for (const auto& V : N->Values) Strings.append(V.Name);
}

bool TRegistry::HasSubKeys() {
    TRegKeyInfo Info;
    return GetKeyInfo(Info) && Info.NumSubKeys > 0;
}

void TRegistry::RenameValue(const String& OldName, const String& NewName) {
    if (!FCurrentKey || !FWritable) return;
    TRegRoot& R = Store().Root(FRootKey);
    TRegNode* N = FindNode(R.Tree, FCurrentPath);
    if (!N || R.ReadOnly) return;
    TRegValue* V = N->Value(OldName);
    // A new name that belongs to another value is refused, but changing only the case is allowed:
    // for "path" to "Path" the lookup finds the value itself.
    if (!V || (N->Value(NewName) && OldName.compare(NewName, Qt::CaseInsensitive) != 0)) return;
    V->Name = NewName;
    Store().Save(R);
}

String TRegistry::ReadString(const String& Name) {
    if (!FCurrentKey) return String();
    TRegNode* N = FindNode(Store().Root(FRootKey).Tree, FCurrentPath);
    TRegValue* V = N ? N->Value(Name) : nullptr;
    // A missing value reads as an empty text, unlike ReadInteger and ReadFloat, which raise. An
    // expandable text is returned as stored, with its %NAME% parts untouched.
    if (!V) return String();
    if (V->Type != REG_SZ && V->Type != REG_EXPAND_SZ) RaiseType(Name);
    return V->Text;
}

int32_t TRegistry::ReadInteger(const String& Name) {
    TRegNode* N = FCurrentKey ? FindNode(Store().Root(FRootKey).Tree, FCurrentPath) : nullptr;
    TRegValue* V = N ? N->Value(Name) : nullptr;
    if (!V) RaiseGet(Name);
    if (V->Type != REG_DWORD) RaiseType(Name);
    return V->Int;
}

bool TRegistry::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

double TRegistry::ReadFloat(const String& Name) {
    TRegNode* N = FCurrentKey ? FindNode(Store().Root(FRootKey).Tree, FCurrentPath) : nullptr;
    TRegValue* V = N ? N->Value(Name) : nullptr;
    if (!V) RaiseGet(Name);
    if (V->Type != REG_BINARY || V->Bytes.size() != int(sizeof(double))) RaiseType(Name);
    double D;
    // Copied byte by byte because the array need not be aligned for a double. The bytes are in the
    // machine's own order, just as WriteFloat stored them.
    std::memcpy(&D, V->Bytes.constData(), sizeof D);
    return D;
}

TDateTime TRegistry::ReadDateTime(const String& Name) { return ReadFloat(Name); }

int32_t TRegistry::ReadBinaryData(const String& Name, void* Buffer, int32_t BufSize) {
    TRegNode* N = FCurrentKey ? FindNode(Store().Root(FRootKey).Tree, FCurrentPath) : nullptr;
    TRegValue* V = N ? N->Value(Name) : nullptr;
    if (!V) return 0;
    const TRegDataType T = DataType(V->Type);
    // Types without a reader of their own also pass as raw bytes. A value larger than the buffer
    // raises before anything is copied.
    if ((T != rdBinary && T != rdUnknown) || V->Bytes.size() > BufSize) RaiseType(Name);
    if (!V->Bytes.isEmpty()) std::memcpy(Buffer, V->Bytes.constData(), size_t(V->Bytes.size()));
    return int32_t(V->Bytes.size());
}

QByteArray TRegistry::ReadBinaryData(const String& Name) {
    TRegNode* N = FCurrentKey ? FindNode(Store().Root(FRootKey).Tree, FCurrentPath) : nullptr;
    TRegValue* V = N ? N->Value(Name) : nullptr;
    if (!V) return QByteArray();
    const TRegDataType T = DataType(V->Type);
    if (T != rdBinary && T != rdUnknown) RaiseType(Name);
    return V->Bytes;
}

// All the typed writers end here. An existing value keeps its place and the spelling of its name,
// and takes the new type, whatever it held before.
void TRegistry::PutData(const String& Name, uint32_t Type, const String& Text, int32_t Int, const QByteArray& Bytes) {
    if (!FCurrentKey || !FWritable) RaiseSet(Name);
    TRegRoot& R = Store().Root(FRootKey);
    TRegNode* N = FindNode(R.Tree, FCurrentPath);
    // The node can be gone although the key was opened, when another object or process has deleted
    // it since.
    if (!N || R.ReadOnly) RaiseSet(Name);
    TRegValue* V = N->Value(Name);
    if (!V) {
        N->Values.push_back(TRegValue());
        V = &N->Values.back();
        V->Name = Name;
    }
    V->Type = Type;
    // All three data fields are set, not just the one the type uses, so nothing of an earlier type
    // stays behind.
    V->Text = Text;
    V->Int = Int;
    V->Bytes = Bytes;
    if (!Store().Save(R)) RaiseSet(Name);
}

void TRegistry::WriteString(const String& Name, const String& Value) { PutData(Name, REG_SZ, Value, 0, {}); }

void TRegistry::WriteExpandString(const String& Name, const String& Value) {
    PutData(Name, REG_EXPAND_SZ, Value, 0, {});
}

void TRegistry::WriteInteger(const String& Name, int32_t Value) { PutData(Name, REG_DWORD, {}, Value, {}); }

void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteFloat(const String& Name, double Value) {
    // Stores the eight raw bytes of the double; on a little-endian machine 1.0 ends up in the file
    // as hex:00,00,00,00,00,00,f0,3f.
    PutData(Name, REG_BINARY, {}, 0, QByteArray(reinterpret_cast<const char*>(&Value), sizeof Value));
}

void TRegistry::WriteDateTime(const String& Name, TDateTime Value) { WriteFloat(Name, Value); }

void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, int32_t BufSize) {
    PutData(Name, REG_BINARY, {}, 0, QByteArray(static_cast<const char*>(Buffer), std::max(BufSize, 0)));
}

void TRegistry::WriteBinaryData(const String& Name, const QByteArray& Data) { PutData(Name, REG_BINARY, {}, 0, Data); }

// Runs Fn as if the section Key were the open key, by swapping only the path; the write right
// stays that of the key really open. An empty Key means the open key itself. True says that the
// section was there or was made, not that Fn found anything.
template <class F> bool TRegistry::WithKey(const String& Key, bool CanCreate, F Fn) {
    if (!FCurrentKey) return false;
    String Path;
    if (!ResolvePath(Key, Path)) return false;
    TRegRoot& R = Store().Root(FRootKey);
    if (!FindNode(R.Tree, Path)) {
        if (!CanCreate) return false;
        // Must come before the path is swapped, since CreateKey resolves Key against the current
        // path once more.
        CreateKey(Key);
    }
    const String SavedPath = FCurrentPath;
    FCurrentPath = std::move(Path);
    struct TRestore {
        String& Target;
        const String& Value;
        // Done in a destructor so that the path is also put back when Fn raises, as PutData does
        // on failure.
        ~TRestore() { Target = Value; }
    } Restore{FCurrentPath, SavedPath};
    Fn();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// TRegIniFile

TRegIniFile::TRegIniFile(const String& FileName) : TRegIniFile(FileName, KEY_ALL_ACCESS) {}

TRegIniFile::TRegIniFile(const String& FileName, uint32_t AAccess) : TRegistry(AAccess), FFileName(FileName) {
    // The result is not checked. If the key cannot be opened, the readers give their defaults and
    // the writers raise.
    OpenKey(FileName, true);
}

String TRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    String Result = Default;
    WithKey(Section, false, [&] {
        // Asking for the type first means the typed reader below cannot raise: a missing value
        // gives rdUnknown and leaves the default.
        switch (GetDataType(Ident)) {
        case rdString:
        case rdExpandString: Result = TRegistry::ReadString(Ident); break;
        // A number stored by another writer reads as its decimal text.
        case rdInteger: Result = QString::number(TRegistry::ReadInteger(Ident)); break;
        default: break;  // missing or bytes: no text to give
        }
    });
    return Result;
}

int32_t TRegIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
    int32_t Result = Default;
    WithKey(Section, false, [&] {
        switch (GetDataType(Ident)) {
        case rdString:
        case rdExpandString: {
            ParseSettingsInteger(TRegistry::ReadString(Ident), Result);
            break;
        }
        case rdInteger: Result = TRegistry::ReadInteger(Ident); break;
        default: break;
        }
    });
    return Result;
}

bool TRegIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    // Any number but 0 is true, whether stored as text or as a dword.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TRegIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    double Result = Default;
    WithKey(Section, false, [&] {
        TRegDataInfo Info;
        if (!GetDataInfo(Ident, Info)) return;
        switch (Info.RegData) {
        case rdString:
        case rdExpandString: {
            String S = TRegistry::ReadString(Ident).trimmed();
            // Accepts a decimal comma, so "1,5" reads as 1.5. With thousands marks, "1.000,5"
            // becomes "1.000.5", which is no number, and the default stays.
            S.replace(QLatin1Char(','), QLatin1Char('.'));
            bool Ok = false;
            const double D = S.toDouble(&Ok);
            if (Ok && std::isfinite(D)) Result = D;
            break;
        }
        case rdInteger: Result = TRegistry::ReadInteger(Ident); break;
        case rdBinary:
            // The size is tested first because TRegistry::ReadFloat raises on binary data that is
            // not exactly as long as a double.
            if (Info.DataSize == int32_t(sizeof(double))) Result = TRegistry::ReadFloat(Ident);
            break;
        default: break;
        }
    });
    return Result;
}

void TRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    // False from WithKey means no open key or an unknown root; other failures already raise inside
    // it.
    if (!WithKey(Section, true, [&] { TRegistry::WriteString(Ident, Value); })) RaiseSet(Ident);
}

void TRegIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
    // Kept as decimal text, not as the dword that TRegistry::WriteInteger makes: 5 is stored as
    // "5". The readers of this class take both.
    WriteString(Section, Ident, QString::number(Value));
}

void TRegIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TRegIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    // Writes the shortest text that reads back as the same double, so 0.1 becomes "0.1", with a
    // point in any locale.
    WriteString(Section, Ident, QString::number(Value, 'g', QLocale::FloatingPointShortest));
}

void TRegIniFile::ReadSection(const String& Section, QStringList& Strings) {
    Strings.clear();
    WithKey(Section, false, [&] { GetValueNames(Strings); });
}

void TRegIniFile::ReadSections(QStringList& Strings) { GetKeyNames(Strings); }

void TRegIniFile::ReadSectionValues(const String& Section, QStringList& Strings) {
    Strings.clear();
    WithKey(Section, false, [&] {
        QStringList Names;
        GetValueNames(Names);
        for (const String& N : Names) {
            String V;
            switch (GetDataType(N)) {
            case rdString:
            case rdExpandString: V = TRegistry::ReadString(N); break;
            case rdInteger: V = QString::number(TRegistry::ReadInteger(N)); break;
            // A value of bytes is still listed, as its name and an equals sign with nothing after
            // it.
            default: break;
            }
            Strings.append(N + QLatin1Char('=') + V);
        }
    });
}

bool TRegIniFile::SectionExists(const String& Section) {
    // The empty function is enough: WithKey's own result tells whether the section was found.
    return WithKey(Section, false, [] {});
}

bool TRegIniFile::ValueExists(const String& Section, const String& Ident) {
    bool Result = false;
    WithKey(Section, false, [&] { Result = TRegistry::ValueExists(Ident); });
    return Result;
}

void TRegIniFile::EraseSection(const String& Section) {
    // An empty name would resolve to the open key itself and delete it with all its sections. The
    // qualified call is needed because this class's DeleteKey removes a single value.
    if (CurrentKey() && !Section.isEmpty()) TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const String& Section, const String& Ident) {
    WithKey(Section, false, [&] { DeleteValue(Ident); });
}
