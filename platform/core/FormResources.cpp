// Reading and writing components through form resources, the resource index, and the list of forms and
// data modules that references between modules resolve against.
#include "FormResources.h"
#include "FormTextParser.h"

#include "Collection.h"
#include "MemoryStream.h"
#include "Reflection.h"

#include <QRegularExpression>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// ---- Forms and data modules ----

std::vector<TComponent*>& Roots() {
    static std::vector<TComponent*> List;
    return List;
}

bool IsGlobalRoot(const TComponent* C) {
    const auto& L = Roots();
    return std::find(L.begin(), L.end(), C) != L.end();
}

// ---- Fix-ups ----

struct TFixup {
    TPersistent* Instance;   // object whose property is set
    const TPropInfo* Prop;
    TComponent* LookupRoot;  // where the name is resolved
    TComponent* Holder;      // component the instance belongs to
    String Name;
    int Line;
};

std::vector<TFixup>& PendingFixups() {
    static std::vector<TFixup> List;
    return List;
}

// One reading of a form or data module (all resource levels of an inherited one).
struct TLoadSession {
    std::vector<TComponent*> Loaded;
    std::vector<TFixup> Fixups;
};

thread_local TLoadSession* CurrentSession = nullptr;

String ErrorPrefix(const String& Path, int Line) {
    return Line > 0 ? QStringLiteral("Error reading %1 (line %2): ").arg(Path).arg(Line)
                    : QStringLiteral("Error reading %1: ").arg(Path);
}

}  // namespace

// ---- Global roots ----

void UnregisterGlobalRoot(TComponent* Root) {
    auto& L = Roots();
    L.erase(std::remove(L.begin(), L.end(), Root), L.end());
}

std::vector<TComponent*> GlobalRoots() { return Roots(); }

TComponent* FindGlobalComponent(QStringView Name) {
    if (Name.isEmpty()) return nullptr;
    for (TComponent* C : Roots())
        if (C->Name().compare(Name, Qt::CaseInsensitive) == 0) return C;
    return nullptr;
}

// The path is walked in place, a part at a time, without a list of copies of its parts.
TComponent* FindReferencedComponent(TComponent* LookupRoot, QStringView Path) {
    qsizetype Dot = Path.indexOf(u'.');
    const QStringView First = Path.first(Dot < 0 ? Path.size() : Dot);
    if (First.isEmpty()) return nullptr;
    TComponent* C = nullptr;
    if (LookupRoot) {
        C = LookupRoot->FindComponent(First);
        if (!C && LookupRoot->Name().compare(First, Qt::CaseInsensitive) == 0) C = LookupRoot;
    }
    if (!C) C = FindGlobalComponent(First);
    while (C && Dot >= 0) {
        const qsizetype Start = Dot + 1;
        Dot = Path.indexOf(u'.', Start);
        C = C->FindComponent(Path.sliced(Start, (Dot < 0 ? Path.size() : Dot) - Start));
    }
    return C;
}

int PendingFixupCount() { return static_cast<int>(PendingFixups().size()); }

void ForgetFixups(TPersistent* Object) {
    auto Drop = [Object](std::vector<TFixup>& L) {
        L.erase(std::remove_if(L.begin(), L.end(),
                               [Object](const TFixup& F) {
                                   return F.Instance == Object || static_cast<TPersistent*>(F.Holder) == Object ||
                                          static_cast<TPersistent*>(F.LookupRoot) == Object;
                               }),
                L.end());
    };
    Drop(PendingFixups());
    if (CurrentSession) {
        Drop(CurrentSession->Fixups);
        // Nulled rather than erased: the list may be being walked.
        for (TComponent*& C : CurrentSession->Loaded)
            if (static_cast<TPersistent*>(C) == Object) C = nullptr;
    }
    auto& R = Roots();
    R.erase(std::remove_if(R.begin(), R.end(), [Object](TComponent* C) { return static_cast<TPersistent*>(C) == Object; }),
            R.end());
}

// ---- Compiled-in files ----

bool FileExtension(QStringView Name, char (&Ext)[3]) {
    const qsizetype N = Name.size();
    if (N < 4 || Name[N - 4] != u'.') return false;
    for (int I = 0; I < 3; ++I) {
        const char16_t C = Name[N - 3 + I].unicode();
        if (C >= 0x80) return false;
        Ext[I] = char(C >= u'A' && C <= u'Z' ? C + 32 : C);
    }
    return true;
}

QString ResourceNameKey(QStringView Name) {
    QString Upper(Name.size(), Qt::Uninitialized);
    QChar* Out = Upper.data();
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const char16_t C = Name[I].unicode();
        if (C >= 0x80) return Name.toString().toUpper();
        Out[I] = QChar(C >= u'a' && C <= u'z' ? char16_t(C - 32) : C);
    }
    return Upper;
}

namespace {
// QResource keeps the walk of its tree for subclasses; QDir and QDirIterator would make a file engine
// and a file info for every entry.
struct TResourceNode : QResource {
    using QResource::QResource;
    using QResource::children;
    using QResource::isDir;
};

// A file's bytes as its node reports them: straight from the data compiled in (without a file engine,
// and without a copy when it is stored uncompressed). A null array for a folder or no file.
QByteArray NodeBytes(const TResourceNode& R) {
    if (!R.isValid() || R.isDir()) return QByteArray();
    if (R.compressionAlgorithm() != QResource::NoCompression) return R.uncompressedData();
    if (!R.data()) return QByteArray("");
    return QByteArray::fromRawData(reinterpret_cast<const char*>(R.data()), qsizetype(R.size()));
}

// A file the walk found. Its bytes are asked of the resource system when first read, and only then:
// each question searches every registered tree.
struct TFileRecord {
    bool Read = false;
    QByteArray Bytes;  // null: no file (any more)
};

struct TWalk {
    QStringList Files;
    std::vector<std::pair<qsizetype, QByteArray>> Read;  // files whose node the walk made: index, bytes
};

// The walk's result, shared by the form and picture indexes and by the readers of compiled-in files;
// RescanFormResources walks again. A walk holds WalkLock (one at a time, and a rescan waits for it); its
// result is published and read under Lock, so that reading a file never waits for a walk.
struct TFileList {
    QMutex WalkLock;
    QMutex Lock;
    bool Valid = false;
    QStringList Files;
    QHash<QString, TFileRecord> Records;
};
TFileList& FileList() {
    static TFileList L;
    return L;
}

// A name the build compiles in as a file (forms, string tables, pictures): no folder is named so, and
// asking the resource system costs several thousand instructions a name, as it searches every
// registered tree.
bool IsResourceFileName(QStringView Name) {
    static const char* const Kinds[] = {"dfm", "str", "bmp", "ico", "cur"};
    char Ext[3];
    if (!FileExtension(Name, Ext)) return false;
    for (const char* K : Kinds)
        if (std::memcmp(Ext, K, 3) == 0) return true;
    return false;
}

// A name ending in ".dfm" in any case.
bool IsFormFileName(QStringView Name) {
    char Ext[3];
    return FileExtension(Name, Ext) && std::memcmp(Ext, "dfm", 3) == 0;
}

// The files that Folder's list (Folder + ".files", one path below Folder a line) names; false when Folder
// has no list.
bool AddListedFiles(const QString& Folder, TWalk& W) {
    const QByteArray List = NodeBytes(TResourceNode(Folder + QLatin1String(".files")));
    if (List.isNull()) return false;
    for (qsizetype At = 0; At < List.size();) {
        qsizetype Eol = List.indexOf('\n', At);
        if (Eol < 0) Eol = List.size();
        const QByteArrayView Line = QByteArrayView(List).sliced(At, Eol - At).trimmed();
        At = Eol + 1;
        if (Line.isEmpty()) continue;
        // Names are ASCII as a rule: the path made in one piece.
        QString Path(Folder.size() + Line.size(), Qt::Uninitialized);
        QChar* Out = Path.data();
        std::copy(Folder.cbegin(), Folder.cend(), Out);
        Out += Folder.size();
        bool Ascii = true;
        for (const char C : Line) {
            Ascii = Ascii && uchar(C) < 0x80;
            *Out++ = QChar(char16_t(uchar(C)));
        }
        W.Files.push_back(Ascii ? std::move(Path) : Folder + QString::fromUtf8(Line));
    }
    return true;
}

// The files below Folder (":/" or ":/a/b/"); hidden names (".x") are left out, as a folder listing
// would. A file whose node the walk makes anyway (to tell it from a folder) is recorded read.
void WalkResources(const TResourceNode& Folder, const QString& FolderPath, TWalk& W, bool Top) {
    static const QStringList QtOwn = {QStringLiteral("qt-project.org"), QStringLiteral("qpdf")};
    for (const QString& Name : Folder.children()) {
        if (Name.startsWith(u'.')) continue;
        QString Path = FolderPath + Name;
        if (IsResourceFileName(Name)) {
            W.Files.push_back(std::move(Path));
            continue;
        }
        // Qt's own folders (names Qt keeps for itself at the top) are left out before a node is made for
        // them: each node searches every registered tree.
        if (Top && QtOwn.contains(Name)) continue;
        // A library's folder comes with the list of its files (made by the build): one look-up instead
        // of one for each of its folders.
        if (Top && AddListedFiles(Path + u'/', W)) continue;
        const TResourceNode Node(Path);
        if (!Node.isDir()) {
            W.Read.emplace_back(W.Files.size(), NodeBytes(Node));
            W.Files.push_back(std::move(Path));
        } else {
            WalkResources(Node, Path + u'/', W, false);
        }
    }
}
}  // namespace

QStringList ApplicationResourceFiles() {
    TFileList& L = FileList();
    QMutexLocker Walking(&L.WalkLock);
    {
        QMutexLocker Guard(&L.Lock);
        if (L.Valid) return L.Files;
    }
    TWalk W;
    const QString Root = QStringLiteral(":/");
    WalkResources(TResourceNode(Root), Root, W, true);
    // The records made at once, in a table of the size they need.
    QHash<QString, TFileRecord> Records;
    Records.reserve(W.Files.size());
    for (const QString& P : std::as_const(W.Files)) Records.emplace(P);
    for (auto& [I, Bytes] : W.Read) Records[W.Files[I]] = TFileRecord{true, std::move(Bytes)};
    QMutexLocker Guard(&L.Lock);
    L.Files = std::move(W.Files);
    L.Records = std::move(Records);
    L.Valid = true;
    return L.Files;
}

QByteArray ResourceFileBytes(const QString& Path) {
    if (Path.startsWith(u':')) {
        TFileList& L = FileList();
        {
            QMutexLocker Guard(&L.Lock);
            if (L.Valid) {
                const auto It = L.Records.find(Path);
                if (It != L.Records.end()) {
                    if (!It->Read) {
                        It->Bytes = NodeBytes(TResourceNode(Path));
                        It->Read = true;
                    }
                    return It->Bytes;
                }
            }
        }
        // Not walked yet, or registered since the walk.
        return NodeBytes(TResourceNode(Path));
    }
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) return QByteArray();
    const QByteArray Bytes = F.readAll();
    return Bytes.isNull() ? QByteArray("") : Bytes;  // an empty file is there
}

// ---- Resources by class name ----

namespace {
struct TResourceIndex {
    bool Built = false;
    QHash<QString, QStringList> Found;      // upper-case class name -> paths
    QHash<QString, QString> Registered;     // explicit
};

TResourceIndex& Index() {
    static TResourceIndex I;
    return I;
}

QMutex& IndexLock() {
    static QMutex M;
    return M;
}

QString ReadText(const QString& Path) {
    const QByteArray Bytes = ResourceFileBytes(Path);
    if (Bytes.isNull()) return QString();
    return QString::fromUtf8(Bytes);
}

// The class of a trimmed, non-empty first line of ASCII: "object Name: TClass" (or inherited, inline).
// The first word ends at a space, not at a tab.
String LineClass(QByteArrayView Line) {
    const qsizetype Space = Line.indexOf(' ');
    if (Space < 0) return String();
    bool Keyword = false;
    for (const char* K : {"object", "inherited", "inline"})
        Keyword = Keyword || (Space == qsizetype(std::strlen(K)) && qstrnicmp(Line.data(), K, uint(Space)) == 0);
    if (!Keyword) return String();
    QByteArrayView Rest = Line.sliced(Space).trimmed();
    if (const qsizetype Colon = Rest.indexOf(':'); Colon >= 0) Rest = Rest.sliced(Colon + 1).trimmed();
    qsizetype End = 0;
    for (; End < Rest.size(); ++End) {
        const char C = Rest[End];
        if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_')) break;
    }
    return QString::fromLatin1(Rest.data(), End);
}

// The same for a line with other characters, as a string.
String LineClass(const QString& Line) {
    const QStringList Words = Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (Words.size() < 2) return QString();
    const QString Kw = Words[0].toLower();
    if (Kw != QLatin1String("object") && Kw != QLatin1String("inherited") && Kw != QLatin1String("inline"))
        return QString();
    QString Rest = Line.mid(Words[0].size()).trimmed();
    const int Colon = Rest.indexOf(QLatin1Char(':'));
    if (Colon >= 0) Rest = Rest.mid(Colon + 1).trimmed();
    qsizetype End = 0;
    while (End < Rest.size() && (Rest[End].isLetterOrNumber() || Rest[End] == u'_') && Rest[End].unicode() < 128) ++End;
    return Rest.left(End);
}

// A name in upper case as the indexes key it. Class names are ASCII: the key is then the name itself or
// made in Buffer, with no string of its own.
QString UpperKey(const QString& Name, QVarLengthArray<QChar, 64>& Buffer) {
    const qsizetype N = Name.size();
    bool Lower = false;
    for (qsizetype I = 0; I < N; ++I) {
        const char16_t C = Name[I].unicode();
        if (C >= 0x80) return Name.toUpper();
        Lower = Lower || (C >= u'a' && C <= u'z');
    }
    if (!Lower) return Name;
    Buffer.resize(N);
    for (qsizetype I = 0; I < N; ++I) {
        const char16_t C = Name[I].unicode();
        Buffer[I] = QChar(C >= u'a' && C <= u'z' ? char16_t(C - 32) : C);
    }
    return QString::fromRawData(Buffer.constData(), N);
}

void BuildIndex(TResourceIndex& I) {
    I.Found.clear();
    QStringList Paths;
    for (const QString& P : ApplicationResourceFiles())
        if (IsFormFileName(P)) Paths.push_back(P);
    Paths.sort();
    for (const QString& P : Paths) {
        const String C = FormResourceClass(ResourceFileBytes(P));
        if (!C.isEmpty()) I.Found[ResourceNameKey(C)].push_back(P);
    }
    I.Built = true;
}
}  // namespace

String FormResourceClass(QByteArrayView Text) {
    for (qsizetype At = 0; At < Text.size();) {
        const void* Eol = std::memchr(Text.data() + At, '\n', size_t(Text.size() - At));
        const qsizetype Next = Eol ? static_cast<const char*>(Eol) - Text.data() + 1 : Text.size();
        const QByteArrayView Raw = Text.sliced(At, Next - At);
        At = Next;
        bool Ascii = true;
        for (char C : Raw) Ascii = Ascii && uchar(C) < 0x80;
        if (Ascii) {
            const QByteArrayView Line = Raw.trimmed();
            if (Line.isEmpty()) continue;
            return LineClass(Line);
        }
        // Spaces beyond ASCII, a byte order mark: the line as text.
        QString Line = QString::fromUtf8(Raw).trimmed();
        if (Line.startsWith(QChar(0xFEFF))) Line.remove(0, 1);
        if (Line.isEmpty()) continue;
        return LineClass(Line);
    }
    return String();
}

void RegisterFormResource(const String& ClassName, const String& Path) {
    QMutexLocker L(&IndexLock());
    Index().Registered.insert(ClassName.toUpper(), Path);
}

void RescanFormResources() {
    {
        TFileList& F = FileList();
        QMutexLocker Walking(&F.WalkLock);
        QMutexLocker Guard(&F.Lock);
        F.Valid = false;
        F.Files.clear();
        F.Records.clear();
    }
    QMutexLocker L(&IndexLock());
    Index().Built = false;
}

String FindFormResource(const String& ClassName) {
    QVarLengthArray<QChar, 64> Buffer;
    const QString Key = UpperKey(ClassName, Buffer);
    QMutexLocker L(&IndexLock());
    TResourceIndex& I = Index();
    const auto R = I.Registered.constFind(Key);
    if (R != I.Registered.cend()) return *R;
    if (!I.Built) BuildIndex(I);
    const auto F = I.Found.constFind(Key);
    if (F == I.Found.cend()) return String();
    if (F->size() > 1)
        throw EResNotFound(QStringLiteral("Form resource of %1 is ambiguous: %2").arg(ClassName, F->join(QLatin1String(", "))));
    return F->first();
}

String FormResourceText(const String& ClassName) {
    const String Path = FindFormResource(ClassName);
    if (Path.isEmpty()) return String();
    const String Text = ReadText(Path);
    if (Text.isNull()) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(Path));
    return Text.isEmpty() ? QStringLiteral("") : Text;
}

// ---- Reading ----

// Not in the anonymous namespace: TComponent names it as a friend.
class TFormReader : public TReader {
public:
    explicit TFormReader(TLoadSession& Session) : FSession(Session) {}

    // Reads the text into Root, whose header Parser has just read; components are made as their
    // objects come, with no tree of the text in between.
    void ReadRoot(TComponent* Root, TFormTextParser& Parser, const TFormTextParser::THeader& H) {
        FRoot = FLookupRoot = Root;
        FOwner = Root;
        FParent = nullptr;
        FParser = &Parser;
        if (!H.Name.isEmpty() && !Root->IsDesigning() && Root->Name() != H.Name)
            Root->SetName(UniqueRootName(Root, H.Name));
        Root->IncludeState(csLoading);
        Root->IncludeState(csReading);
        AddLoaded(Root);
        FComponent = Root;
        const int Depth = Parser.Depth();
        Root->ReadState(this);
        // A ReadState that did not read its data leaves it unread, as if it were not there.
        if (Parser.Depth() == Depth) Parser.SkipRest();
        Root->ExcludeState(csReading);
        Parser.ExpectEndOfText();
    }

    void ReadData(TComponent* Instance) override {
        if (!FParser || FParser->Depth() == 0) TReader::ReadData(Instance);
        TComponent* OldComponent = FComponent;
        TComponent* OldParent = FParent;
        TComponent* OldOwner = FOwner;
        FComponent = Instance;
        bool Children = false;
        for (bool Done = false; !Done;) {
            switch (FParser->Next()) {
                case TFormTextParser::itEnd:
                    FParser->ReadEnd();
                    Done = true;
                    break;
                case TFormTextParser::itProperty:
                    FParser->ReadProperty(FProp);
                    ReadProperty(Instance, FProp);
                    break;
                case TFormTextParser::itObject:
                    if (!Children) {
                        // Asked once the properties before the first child are set.
                        Children = true;
                        FParent = Instance->GetChildParent();
                        FOwner = Instance->GetChildOwner();
                        if (!FOwner) FOwner = FRoot;
                    }
                    // One header for all: ReadComponent is done with it before it reads the body.
                    FParser->ReadHeader(FHeader);
                    ReadComponent(FHeader);
                    FComponent = Instance;
                    break;
            }
        }
        FParent = OldParent;
        FOwner = OldOwner;
        FComponent = OldComponent;
    }

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) override {
        if (FDefinedHit || !ReadData || Name.compare(FDefinedName, Qt::CaseInsensitive) != 0) return;
        FDefinedHit = true;
        RunOnValue([&] { ReadData(this); });
    }

    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) override {
        if (FDefinedHit || !ReadData || Name.compare(FDefinedName, Qt::CaseInsensitive) != 0) return;
        FDefinedHit = true;
        if (FDefinedValues.front().Type != vaBinary) ValueError("binary data");
        TMemoryStream Stream;
        const QByteArray& Bytes = FDefinedValues.front().Bytes;
        if (!Bytes.isEmpty()) Stream.WriteBuffer(Bytes.constData(), static_cast<int32_t>(Bytes.size()));
        Stream.SetPosition(0);
        ReadData(&Stream);
    }

    void ReadProperty(TPersistent* Instance, const TFormProperty& Prop) override {
        try {
            // A published property first (no property's name has a dot), then the dotted path.
            if (const TPropInfo* P = PropOf(Instance->ClassType(), Prop.Name)) {
                ReadPropValue(Instance, P, Prop);
                return;
            }
            // The name the reader's own errors give: only custom data is read through the reader.
            TFormTextParser::Assign(FPropName, Prop.Name);
            if (!Prop.Name.contains(QLatin1Char('.'))) {
                if (!ReadDefined(Instance, Prop.Name, Prop.Value))
                    throw EReadError(QStringLiteral("Property %1 does not exist").arg(Prop.Name));
                return;
            }
            const QStringList Parts = Prop.Name.split(QLatin1Char('.'));
            TPersistent* Obj = Instance;
            for (int I = 0; I + 1 < Parts.size(); ++I) {
                const TPropInfo* P = GetPropInfo(Obj, Parts[I]);
                if (!P) {
                    // A dotted name the class keeps as custom data ("BarPosition.X").
                    if (ReadDefined(Obj, Parts.mid(I).join(QLatin1Char('.')), Prop.Value)) return;
                    throw EReadError(QStringLiteral("Property %1 does not exist").arg(Parts[I]));
                }
                TPersistent* Sub = P->Kind == tkClass ? dynamic_cast<TPersistent*>(P->GetObj(Obj)) : nullptr;
                if (!Sub) throw EReadError(QStringLiteral("Invalid property path"));
                Obj = Sub;
            }
            const String& Last = Parts.last();
            if (const TPropInfo* P = GetPropInfo(Obj, Last))
                ReadPropValue(Obj, P, Prop);
            else if (!ReadDefined(Obj, Last, Prop.Value))
                throw EReadError(QStringLiteral("Property %1 does not exist").arg(Last));
        } catch (Exception& E) {
            AddContext(E, Instance, Prop);
        }
    }

private:
    // Adds where the error happened to its message, once.
    [[noreturn]] void AddContext(Exception& E, TPersistent* Instance, const TFormProperty& Prop) {
        if (E.Message().startsWith(QLatin1String("Error reading "))) throw;
        String Path = Prop.Name;
        if (auto* C = dynamic_cast<TComponent*>(Instance))
            Path = (C->Name().isEmpty() ? C->ClassName() : C->Name()) + QLatin1Char('.') + Path;
        else if (FComponent)
            Path = (FComponent->Name().isEmpty() ? FComponent->ClassName() : FComponent->Name()) + QLatin1Char('.') +
                   Path;
        const String Message = ErrorPrefix(Path, Prop.Line) + E.Message();
        if (dynamic_cast<EReadError*>(&E)) {
            E.SetMessage(Message);
            throw;
        }
        throw EReadError(Message);
    }

    // Runs a ReadData proc over the value of the property being read.
    template <class F>
    void RunOnValue(F&& Proc) {
        auto SavedStack = FStack;
        FStack = {{&FDefinedValues, 0}};
        FBinaryPos = -1;
        try {
            Proc();
        } catch (...) {
            FStack = SavedStack;
            throw;
        }
        const bool Complete = FStack.size() == 1 && FStack.back().Index == FDefinedValues.size();
        FStack = SavedStack;
        FBinaryPos = -1;
        if (!Complete) throw EReadError(QStringLiteral("Property %1 not read to its end").arg(FDefinedName));
    }

    bool ReadDefined(TPersistent* Obj, const String& Name, const TFormValue& Value) {
        // The value of the property this reader parsed is its own: lent to the custom reader and taken
        // back, not copied (a list of strings or items is a value of its own).
        struct TScope {
            TFormReader& R;
            TFormValue* Lent;
            String OldName = R.FDefinedName;
            bool OldHit = R.FDefinedHit;
            std::vector<TFormValue> OldValues = std::move(R.FDefinedValues);
            ~TScope() {
                if (Lent && !R.FDefinedValues.empty()) *Lent = std::move(R.FDefinedValues.front());
                R.FDefinedName = OldName;
                R.FDefinedHit = OldHit;
                R.FDefinedValues = std::move(OldValues);
            }
        } Scope{*this, &Value == &FProp.Value ? &FProp.Value : nullptr};
        FDefinedName = Name;
        FDefinedHit = false;
        FDefinedValues.clear();
        if (Scope.Lent)
            FDefinedValues.push_back(std::move(*Scope.Lent));
        else
            FDefinedValues.push_back(Value);
        CallDefineProperties(Obj, this);
        return FDefinedHit;
    }

    [[noreturn]] static void InvalidValue() { throw EReadError(QStringLiteral("Invalid property value")); }

    void ReadPropValue(TPersistent* Obj, const TPropInfo* P, const TFormProperty& Prop) {
        const TFormValue& V = Prop.Value;
        switch (P->Kind) {
            case tkInteger:
            case tkInt64:
                if (V.IsInteger()) {
                    SetOrdProp(Obj, P, V.Int);
                } else if (V.Type == vaIdent) {
                    Int64 N;
                    if (!IdentToInteger(P->TypeName, V.Str, N))
                        throw EReadError(QStringLiteral("Invalid property value %1").arg(V.Str));
                    SetOrdProp(Obj, P, N);
                } else {
                    InvalidValue();
                }
                return;
            case tkChar:
                if (V.IsString() && V.Str.size() == 1)
                    SetOrdProp(Obj, P, V.Str.at(0).unicode());
                else if (V.IsInteger())
                    SetOrdProp(Obj, P, V.Int);
                else
                    InvalidValue();
                return;
            case tkBoolean:
                if (V.Type != vaTrue && V.Type != vaFalse) InvalidValue();
                SetOrdProp(Obj, P, V.Type == vaTrue ? 1 : 0);
                return;
            case tkEnumeration: {
                if (V.Type != vaIdent) InvalidValue();
                const int N = P->Enum->Value(V.Str);
                if (N < 0) throw EReadError(QStringLiteral("Invalid property value %1").arg(V.Str));
                SetOrdProp(Obj, P, N);
                return;
            }
            case tkSet:
                if (V.Type != vaSet) InvalidValue();
                {
                    uint64_t Bits = 0;
                    for (const QString& N : V.Names) Bits |= SetElementBit(*P->Enum, N);
                    SetOrdProp(Obj, P, static_cast<Int64>(Bits));
                }
                return;
            case tkFloat:
                if (V.IsFloat())
                    SetFloatProp(Obj, P, V.Float);
                else if (V.IsInteger())
                    SetFloatProp(Obj, P, static_cast<long double>(V.Int));
                else
                    InvalidValue();
                return;
            case tkString:
                if (!V.IsString()) InvalidValue();
                SetStrProp(Obj, P, V.Str);
                return;
            case tkClass:
                if (V.Type == vaNil) {
                    SetObjectProp(Obj, P, nullptr);
                } else if (V.Type == vaCollection) {
                    auto* Coll = dynamic_cast<TCollection*>(P->GetObj(Obj));
                    if (!Coll) InvalidValue();
                    ReadCollectionValue(Coll, V);
                } else if (V.Type == vaIdent && P->IsReference) {
                    if (P->ReadOnly) SetObjectProp(Obj, P, nullptr);  // raises the read-only error
                    FSession.Fixups.push_back({Obj, P, FLookupRoot, FComponent, V.Str, Prop.Line});
                    if (FComponent) FComponent->IncludeState(csFixups);
                } else {
                    InvalidValue();
                }
                return;
            case tkMethod:
                if (V.Type == vaNil) {
                    SetMethodProp(Obj, P, nullptr, String());
                } else if (V.Type == vaIdent) {
                    const TMethodEntry* M = FLookupRoot ? FindPublishedMethod(FLookupRoot->ClassType(), V.Str) : nullptr;
                    if (!M) throw EReadError(QStringLiteral("Method %1 not found").arg(V.Str));
                    SetMethodProp(Obj, P, FLookupRoot, M);
                } else {
                    InvalidValue();
                }
                return;
            case tkUnknown: break;
        }
        InvalidValue();
    }

public:
    void ReadCollectionValue(TCollection* Coll, const TFormValue& V) {
        Coll->BeginUpdate();
        try {
            Coll->Clear();
            for (const TFormItem& Item : V.Collection) {
                TCollectionItem* It = Coll->Add();
                for (const TFormProperty& P : Item.Properties) ReadProperty(It, P);
            }
        } catch (...) {
            Coll->EndUpdate();
            throw;
        }
        Coll->EndUpdate();
    }

private:
public:
    // Resolves the session's references, hands the unresolved ones to the waiting list, calls Loaded.
    static void Finish(TLoadSession& S);
    // Resolves the waiting references whose component exists by now.
    static void RetryPending();

private:
    void AddLoaded(TComponent* C) {
        auto& L = FSession.Loaded;
        if (std::find(L.begin(), L.end(), C) == L.end()) L.push_back(C);
    }

    static String UniqueRootName(TComponent* Root, const String& Name) {
        auto Taken = [Root](const String& N) {
            TComponent* Other = FindGlobalComponent(N);
            return Other && Other != Root;
        };
        String Result = Name;
        for (int I = 1; Taken(Result); ++I) Result = QStringLiteral("%1_%2").arg(Name).arg(I);
        return Result;
    }

    void ReadComponent(const TFormTextParser::THeader& O) {
        TComponent* C = nullptr;
        bool Created = false;
        try {
            if (O.Kind == fkInherited) {
                C = FOwner->FindComponent(O.Name);
                if (!C) throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(O.Name));
            } else {
                TClass Class = ClassOf(O.ClassName);
                if (!Class->InheritsFrom(TComponent::StaticClass()))
                    throw EReadError(QStringLiteral("%1 is not a component class").arg(O.ClassName));
                ComponentDetail::SetCreatingForLoad(true);
                try {
                    C = Class->NewComponent(FOwner);
                } catch (...) {
                    ComponentDetail::SetCreatingForLoad(false);
                    throw;
                }
                ComponentDetail::SetCreatingForLoad(false);
                Created = true;
                C->IncludeState(csLoading);
                if (O.Kind == fkInline) C->IncludeState(csInline);
                if (!O.Name.isEmpty()) C->SetName(O.Name);
            }
        } catch (Exception& E) {
            if (Created) FreeObject(C);
            if (!E.Message().startsWith(QLatin1String("Error reading "))) {
                const String Message = ErrorPrefix(O.Name.isEmpty() ? O.ClassName : O.Name, O.Line) + E.Message();
                if (dynamic_cast<EReadError*>(&E)) {
                    E.SetMessage(Message);
                    throw;
                }
                throw EReadError(Message);
            }
            throw;
        }

        C->IncludeState(csLoading);
        C->IncludeState(csReading);
        // A component made here is new to the list: no need to look for it there.
        if (Created)
            FSession.Loaded.push_back(C);
        else
            AddLoaded(C);
        const bool Inherited = O.Kind == fkInherited;
        if (Inherited) C->Updating();
        TComponent* OldLookupRoot = FLookupRoot;
        if (O.Kind == fkInline) FLookupRoot = C;
        try {
            if (O.Position >= 0) (FParent ? FParent : FRoot)->SetChildOrder(C, O.Position);
            const int Depth = FParser->Depth();
            C->ReadState(this);
            if (FParser->Depth() == Depth) FParser->SkipRest();
        } catch (...) {
            FLookupRoot = OldLookupRoot;
            if (Created) {
                FreeObject(C);
            } else {
                C->ExcludeState(csReading);
                if (Inherited) C->Updated();
            }
            throw;
        }
        FLookupRoot = OldLookupRoot;
        C->ExcludeState(csReading);
        if (Inherited) C->Updated();
    }

    // A form names few classes and properties many times over: the ones found, by their exact spelling,
    // before the general look-up (which folds case and walks the ancestors). A name is remembered by the
    // property found, whose name is static text: nothing is copied.
    struct TPropMemo {
        TClass Class = nullptr;
        const TPropInfo* Prop = nullptr;
    };
    static constexpr std::size_t PropMemoSlots = 128;
    TPropMemo FPropMemo[PropMemoSlots];
    std::size_t FPropMemoCount = 0;
    struct TClassMemo {
        String Name;
        TClass Class = nullptr;
    };
    TClassMemo FClassMemo[4];
    int FClassMemoNext = 0;

    static bool SameSpelling(const String& A, const String& B) {
        return A.size() == B.size() && std::memcmp(A.constData(), B.constData(), sizeof(QChar) * A.size()) == 0;
    }

    const TPropInfo* PropOf(TClass Class, const String& Name) {
        if (Name.isEmpty()) return GetPropInfo(Class, Name);
        uint64_t H = uint64_t(reinterpret_cast<std::uintptr_t>(Class)) ^ (uint64_t(Name.size()) << 48) ^
                     (uint64_t(Name.front().unicode()) << 32) ^ (uint64_t(Name.back().unicode()) << 16);
        H *= 0x9E3779B97F4A7C15ull;
        // Open addressing, nothing evicted: a read names few (class, property) pairs; past half full
        // the rest are only looked up. Names spelt otherwise than the property are not remembered.
        constexpr std::size_t Slots = PropMemoSlots;
        for (std::size_t I = std::size_t(H >> 57), N = 0; N < Slots; I = (I + 1) % Slots, ++N) {
            TPropMemo& M = FPropMemo[I];
            if (!M.Class) {
                const TPropInfo* P = GetPropInfo(Class, Name);
                if (P && FPropMemoCount * 2 < Slots && SameSpelling(P->Name, Name)) {
                    ++FPropMemoCount;
                    M.Class = Class;
                    M.Prop = P;
                }
                return P;
            }
            if (M.Class == Class && SameSpelling(M.Prop->Name, Name)) return M.Prop;
        }
        return GetPropInfo(Class, Name);
    }

    TClass ClassOf(const String& Name) {
        for (const TClassMemo& M : FClassMemo)
            if (M.Class && SameSpelling(M.Name, Name)) return M.Class;
        TClass C = FindClass(Name);
        TClassMemo& M = FClassMemo[FClassMemoNext];
        FClassMemoNext = (FClassMemoNext + 1) % 4;
        M.Name = QString(Name.constData(), Name.size());
        M.Class = C;
        return C;
    }

    TLoadSession& FSession;
    TFormTextParser* FParser = nullptr;
    TFormProperty FProp;  // the property being read, reused from one to the next
    TFormTextParser::THeader FHeader;
    TComponent* FComponent = nullptr;  // component whose data is being read
    String FDefinedName;
    bool FDefinedHit = false;
    std::vector<TFormValue> FDefinedValues;
};


void TFormReader::Finish(TLoadSession& S) {
    for (const TFixup& F : S.Fixups) {
        TComponent* C = FindReferencedComponent(F.LookupRoot, F.Name);
        if (!C) {
            PendingFixups().push_back(F);
            continue;
        }
        try {
            SetObjectProp(F.Instance, F.Prop, C);
        } catch (const Exception& E) {
            const String Owner = F.Holder ? F.Holder->Name() : String();
            throw EReadError(ErrorPrefix(Owner + QLatin1Char('.') + F.Prop->Name, F.Line) + E.Message());
        }
    }
    S.Fixups.clear();
    for (TComponent* C : S.Loaded) {
        if (!C) continue;
        bool Waiting = false;
        for (const TFixup& F : PendingFixups()) Waiting = Waiting || F.Holder == C;
        if (!Waiting) C->ExcludeState(csFixups);
    }
    // By index: Loaded may free components of the list (ForgetFixups nulls them).
    TLoadSession* Saved = CurrentSession;
    CurrentSession = &S;
    try {
        for (std::size_t I = 0; I < S.Loaded.size(); ++I)
            if (TComponent* C = S.Loaded[I]) C->Loaded();
    } catch (...) {
        CurrentSession = Saved;
        throw;
    }
    CurrentSession = Saved;
    S.Loaded.clear();
    RetryPending();
}

void TFormReader::RetryPending() {
    auto& L = PendingFixups();
    for (std::size_t I = 0; I < L.size();) {
        TComponent* C = FindReferencedComponent(L[I].LookupRoot, L[I].Name);
        if (!C) {
            ++I;
            continue;
        }
        const TFixup F = L[I];
        L.erase(L.begin() + static_cast<std::ptrdiff_t>(I));
        // A late reference that does not fit its property stays nil: the form it belongs to is in use
        // already and cannot report the error any more.
        try {
            SetObjectProp(F.Instance, F.Prop, C);
        } catch (const Exception&) {
        }
        if (F.Holder && std::none_of(L.begin(), L.end(), [&F](const TFixup& G) { return G.Holder == F.Holder; }))
            F.Holder->ExcludeState(csFixups);
    }
}

void RegisterGlobalRoot(TComponent* Root) {
    if (!Root || IsGlobalRoot(Root)) return;
    Roots().push_back(Root);
    TFormReader::RetryPending();
}

namespace {
struct TSessionScope {
    TLoadSession* Saved;
    explicit TSessionScope(TLoadSession* S) : Saved(CurrentSession) { CurrentSession = S; }
    ~TSessionScope() { CurrentSession = Saved; }
};
}  // namespace

void TReader::ReadProperty(TPersistent*, const TFormProperty& Prop) {
    throw EReadError(QStringLiteral("Property %1 can only be read from a form resource").arg(Prop.Name));
}

void TReader::ReadCollection(TCollection* Collection) {
    const TFormValue& V = Current();
    if (V.Type != vaCollection) ValueError("collection");
    if (auto* R = dynamic_cast<TFormReader*>(this)) {
        const TFormValue& Value = Take();
        R->ReadCollectionValue(Collection, Value);
        return;
    }
    // Outside a form (a payload): a reader of our own for the items.
    TLoadSession S;
    TSessionScope Scope(&S);
    TFormReader R(S);
    const TFormValue& Value = Take();
    R.ReadCollectionValue(Collection, Value);
    TFormReader::Finish(S);
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
    std::vector<TClass> Chain;
    for (TClass C = Instance->ClassType(); C && C != RootAncestor && C != TComponent::StaticClass(); C = C->ClassParent())
        Chain.push_back(C);
    std::reverse(Chain.begin(), Chain.end());

    // A frame created by an outer reader joins that reading: its Loaded comes with the others'.
    const bool Joined = CurrentSession &&
                        (Instance->ComponentState().Contains(csLoading) || Instance->ComponentState().Contains(csInline));
    TLoadSession Own;
    TLoadSession& S = Joined ? *CurrentSession : Own;
    TSessionScope Scope(&S);
    bool Found = false;
    for (TClass C : Chain) {
        const String Path = FindFormResource(C->ClassName());
        if (Path.isEmpty()) continue;
        const String Text = FormResourceText(C->ClassName());
        TFormTextParser Parser(Text);
        TFormTextParser::THeader H;
        Found = true;
        TFormReader R(S);
        try {
            Parser.ReadRootHeader(H);
            R.ReadRoot(Instance, Parser, H);
        } catch (Exception& E) {
            if (Parser.Failed()) E.SetMessage(QStringLiteral("Form resource %1: %2").arg(Path, E.Message()));
            throw;
        }
    }
    if (!Joined) TFormReader::Finish(S);
    return Found;
}

TComponent* ReadComponentFromText(const String& Text, TComponent* Instance, TComponent* Owner) {
    TFormTextParser Parser(Text);
    TFormTextParser::THeader H;
    Parser.ReadRootHeader(H);
    std::unique_ptr<TComponent, TFreeObject> Made;
    if (!Instance) {
        TClass Class = FindClass(H.ClassName);
        Made.reset(Class->NewComponent(Owner));
        Instance = Made.get();
    }
    TLoadSession S;
    TSessionScope Scope(&S);
    TFormReader R(S);
    R.ReadRoot(Instance, Parser, H);
    TFormReader::Finish(S);
    Made.release();
    return Instance;
}

// ---- Writing ----

namespace {
bool SameValue(const TFormValue& A, const TFormValue& B) { return FormValueToText(A) == FormValueToText(B); }
}  // namespace

class TFormWriter : public TWriter {
public:
    TFormWriter(TComponent* Root, TComponent* Ancestor) : FAncestorRoot(Ancestor) {
        FRoot = FLookupRoot = Root;
    }

    TFormObject WriteRoot() { return WriteComponent(FRoot, FAncestorRoot); }

    void WriteData(TComponent* Instance) override {
        TFormObject* O = FCurrentObject;
        if (!O) TWriter::WriteData(Instance);
        WriteProperties(Instance, FCurrentAncestor, O->Properties, String());
        TComponent* Anc = FCurrentAncestor;
        Instance->GetChildren(
            [&](TComponent* Child) {
                TComponent* AncChild = nullptr;
                if (FAncestorRoot && Child->Owner() == FRoot) AncChild = FAncestorRoot->FindComponent(Child->Name());
                TFormObject C = WriteComponent(Child, AncChild);
                if (AncChild && C.Properties.empty() && C.Children.empty()) return;  // nothing changed
                O->Children.push_back(std::move(C));
            },
            FRoot);
        FCurrentObject = O;
        FCurrentAncestor = Anc;
    }

    void DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) override {
        if (!HasData || !WriteData || !FDefOut) return;
        std::vector<TFormValue> Values;
        auto SavedTarget = FTarget;
        auto SavedStack = FStack;
        FTarget = &Values;
        FStack.clear();
        try {
            WriteData(this);
            FlushBinary();
        } catch (...) {
            FTarget = SavedTarget;
            FStack = SavedStack;
            throw;
        }
        FTarget = SavedTarget;
        FStack = SavedStack;
        if (Values.size() != 1)
            throw EWriteError(QStringLiteral("Property %1 must be written as one value").arg(Name));
        FDefOut->push_back({FDefPrefix + Name, std::move(Values.front()), 0});
    }

    void DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) override {
        if (!HasData || !WriteData || !FDefOut) return;
        TMemoryStream Stream;
        WriteData(&Stream);
        const QByteArray Bytes(static_cast<const char*>(Stream.Memory()), static_cast<int>(Stream.Size()));
        FDefOut->push_back({FDefPrefix + Name, TFormValue::MakeBinary(Bytes), 0});
    }

    void WriteProperties(TPersistent* Instance, TPersistent* Ancestor, std::vector<TFormProperty>& Out,
                         const String& Prefix) override {
        for (const TPropInfo* P : GetPropList(Instance->ClassType())) {
            if (!IsStoredProp(Instance, P)) continue;
            const TPropInfo* AP = Ancestor ? GetPropInfo(Ancestor, P->Name) : nullptr;
            if (AP && AP->Kind != P->Kind) AP = nullptr;
            if (P->Kind == tkClass && !P->IsReference) {
                auto* Sub = dynamic_cast<TPersistent*>(P->GetObj(Instance));
                if (!Sub) continue;
                auto* AncSub = AP ? dynamic_cast<TPersistent*>(AP->GetObj(Ancestor)) : nullptr;
                if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
                    TFormValue V = CollectionValue(Coll);
                    if (auto* AncColl = dynamic_cast<TCollection*>(AncSub)) {
                        if (SameValue(V, CollectionValue(AncColl))) continue;
                    } else if (Coll->Count() == 0) {
                        continue;
                    }
                    Out.push_back({Prefix + P->Name, std::move(V), 0});
                } else {
                    WriteProperties(Sub, AncSub, Out, Prefix + P->Name + QLatin1Char('.'));
                }
                continue;
            }
            if (P->ReadOnly) continue;
            std::optional<TFormValue> V = PropertyValue(Instance, P, FLookupRoot);
            if (!V) continue;
            if (AP) {
                std::optional<TFormValue> AV = PropertyValue(Ancestor, AP, FAncestorRoot);
                if (AV && SameValue(*V, *AV)) continue;
            } else if (IsDefaultPropValue(Instance, P)) {
                continue;
            }
            Out.push_back({Prefix + P->Name, std::move(*V), 0});
        }
        auto* SavedOut = FDefOut;
        const String SavedPrefix = FDefPrefix;
        TPersistent* SavedAncestor = FAncestor;
        FDefOut = &Out;
        FDefPrefix = Prefix;
        FAncestor = Ancestor;
        try {
            CallDefineProperties(Instance, this);
        } catch (...) {
            FDefOut = SavedOut;
            FDefPrefix = SavedPrefix;
            FAncestor = SavedAncestor;
            throw;
        }
        FDefOut = SavedOut;
        FDefPrefix = SavedPrefix;
        FAncestor = SavedAncestor;
    }

    TFormValue CollectionValue(TCollection* Coll) {
        TFormValue V;
        V.Type = vaCollection;
        for (int I = 0; I < Coll->Count(); ++I) {
            TFormItem Item;
            WriteProperties(Coll->Items(I), nullptr, Item.Properties, String());
            V.Collection.push_back(std::move(Item));
        }
        return V;
    }

private:
    TFormObject WriteComponent(TComponent* C, TComponent* Ancestor) {
        TFormObject O;
        O.Kind = Ancestor ? fkInherited : fkObject;
        O.Name = C->Name();
        O.ClassName = C->ClassName();
        TFormObject* SavedObject = FCurrentObject;
        TComponent* SavedAncestor = FCurrentAncestor;
        FCurrentObject = &O;
        FCurrentAncestor = Ancestor;
        C->IncludeState(csWriting);
        try {
            C->WriteState(this);
        } catch (...) {
            C->ExcludeState(csWriting);
            FCurrentObject = SavedObject;
            FCurrentAncestor = SavedAncestor;
            throw;
        }
        C->ExcludeState(csWriting);
        FCurrentObject = SavedObject;
        FCurrentAncestor = SavedAncestor;
        return O;
    }

    static String ReferenceName(TComponent* C, TComponent* LookupRoot) {
        if (C == LookupRoot) return C->Name();
        QStringList Parts{C->Name()};
        for (TComponent* O = C->Owner(); O; O = O->Owner()) {
            if (O == LookupRoot) return Parts.join(QLatin1Char('.'));
            Parts.prepend(O->Name());
            if (IsGlobalRoot(O)) break;
        }
        return Parts.join(QLatin1Char('.'));
    }

    // The value of P as the resource of LookupRoot would name it; nothing when it cannot be named there.
    static std::optional<TFormValue> PropertyValue(TPersistent* Obj, const TPropInfo* P, TComponent* LookupRoot) {
        switch (P->Kind) {
            case tkInteger: {
                const Int64 V = GetOrdProp(Obj, P);
                String Ident;
                if (IntegerToIdent(P->TypeName, V, Ident)) return TFormValue::MakeIdent(Ident);
                return TFormValue::MakeInteger(V);
            }
            case tkInt64: return TFormValue::MakeInteger(GetOrdProp(Obj, P));
            case tkChar: return TFormValue::MakeText(String(QChar(static_cast<char16_t>(GetOrdProp(Obj, P)))));
            case tkBoolean: return TFormValue::MakeBoolean(GetOrdProp(Obj, P) != 0);
            case tkEnumeration: {
                const Int64 V = GetOrdProp(Obj, P);
                const String N = P->Enum->Name(V);
                return N.isEmpty() ? TFormValue::MakeInteger(V) : TFormValue::MakeIdent(N);
            }
            case tkSet: {
                TFormValue V;
                V.Type = vaSet;
                const String S = GetSetProp(Obj, P);
                if (!S.isEmpty()) V.Names = S.split(QLatin1Char(','));
                return V;
            }
            case tkFloat:
                return TFormValue::MakeFloat(GetFloatProp(Obj, P), P->FloatType == ftSingle   ? vaSingle
                                                                   : P->FloatType == ftDouble ? vaDouble
                                                                                              : vaExtended);
            case tkString: return TFormValue::MakeText(GetStrProp(Obj, P));
            case tkClass: {
                auto* C = dynamic_cast<TComponent*>(GetObjectProp(Obj, P));
                if (!C) {
                    TFormValue V;
                    V.Type = vaNil;
                    return V;
                }
                if (C->Name().isEmpty()) return std::nullopt;
                return TFormValue::MakeIdent(ReferenceName(C, LookupRoot));
            }
            case tkMethod: {
                const TEventBase E = GetMethodProp(Obj, P);
                if (!E.Assigned()) {
                    TFormValue V;
                    V.Type = vaNil;
                    return V;
                }
                const String Name = E.MethodName();
                // Only a method of the form or data module itself can be named in its resource.
                if (E.Instance() != LookupRoot || Name.isEmpty()) return std::nullopt;
                return TFormValue::MakeIdent(Name);
            }
            case tkUnknown: break;
        }
        return std::nullopt;
    }

    TComponent* FAncestorRoot;
    TFormObject* FCurrentObject = nullptr;
    TComponent* FCurrentAncestor = nullptr;
    std::vector<TFormProperty>* FDefOut = nullptr;
    String FDefPrefix;
};

void TWriter::WriteProperties(TPersistent*, TPersistent*, std::vector<TFormProperty>&, const String&) {
    throw EWriteError(QStringLiteral("Properties can only be written to a form resource"));
}

void TWriter::WriteCollection(TCollection* Collection) {
    TFormValue V;
    V.Type = vaCollection;
    if (auto* Self = dynamic_cast<TFormWriter*>(this)) {
        V = Self->CollectionValue(Collection);
    } else {
        TFormWriter Own(nullptr, nullptr);
        V = Own.CollectionValue(Collection);
    }
    WriteFormValue(V);
}

String WriteComponentToText(TComponent* Root, TComponent* Ancestor) {
    TFormWriter W(Root, Ancestor);
    return FormObjectToText(W.WriteRoot());
}

String WriteComponentResText(TComponent* Root) {
    TClass Parent = Root->ClassParent();
    bool AncestorHasResource = false;
    for (TClass C = Parent; C && C != TComponent::StaticClass(); C = C->ClassParent())
        if (!FindFormResource(C->ClassName()).isEmpty()) AncestorHasResource = true;
    if (!AncestorHasResource) return WriteComponentToText(Root);
    std::unique_ptr<TComponent, TFreeObject> Ancestor(Parent->NewComponent(nullptr));
    return WriteComponentToText(Root, Ancestor.get());
}
