#include "CatCollection.h"

#include "RecordView.h"
#include "platform/forms/WaitCursor.h"

#include "objects/Compare.h"
#include "objects/ObjStream.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "platform/core/Codec.h"
#include "platform/core/Collation.h"
#include "platform/core/MemoryStream.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_CLASS(TCatCollection, TCompareObjectSortedCollection)
IMPLEMENT_CLASS(TIndCatCollection, TCatCollection)

namespace {

// The smallest entry: E and a code (B: 2 bytes; A: 4), the Typ and an empty symbol.
constexpr int64_t MinEntrySize16 = 4 + 2 + 2 + 2;
constexpr int64_t MinEntrySize = 4 + 4 + 2 + 2;
// Largest record read on demand.
constexpr int64_t MaxRecordSize = 64 * 1024 * 1024;
// Most skipped items named in one message.
constexpr int MaxNamedBadItems = 10;

// The capacity a file's header may give N items: spare room, so a hostile one allocates nothing big.
// The writer stores only what the reader keeps: a collection that lost items (skipped on reading,
// deleted since) would otherwise write a capacity its own file reads back as another.
Integer KeptCapacity(Integer Capacity, Integer N) {
    return Capacity >= N && int64_t(Capacity) <= 2 * int64_t(N) + 1024 ? Capacity : N;
}

// A file of a save in progress is locked (flock) by the save that writes it: a save killed midway
// leaves its file unlocked, and the next save of the same file removes it.
class TSaveFileLock {
public:
    // Creates Name (which must not exist) and locks it; false when it exists or cannot be made.
    bool Create(const String& Name) {
        FFd = ::open(QFile::encodeName(Name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FFd < 0) return false;
        ::flock(FFd, LOCK_EX);
        return true;
    }
    int Fd() const { return FFd; }
    ~TSaveFileLock() {
        if (FFd >= 0) ::close(FFd);
    }

private:
    int FFd = -1;
};

// The temporary names of a save (the ".TMP" sibling with its counter, as MakeTempFileName makes them,
// and the ".~TM" name the previous file takes while its backup is made), and the backup copy of earlier
// saves.
QStringList SaveFileNames(const String& FileName) {
    QStringList Names;
    for (const char* Ext : {".TMP", ".~TM"}) {
        const String Base = ChangeFileExt(FileName, QString::fromLatin1(Ext));
        Names << Base;
        // The counters that stay inside the extension (1 to 99).
        for (int N = 1; N <= 99; ++N) {
            const String Digits = QString::number(N);
            Names << Base.left(Base.size() - Digits.size()) + Digits;
        }
    }
    Names << BackupFileName(FileName) + QStringLiteral(".part");
    return Names;
}

// Removes what saves of FileName that did not finish left behind; the file of a save still running
// (locked) stays.
void RemoveStaleSaveFiles(const String& FileName) {
    for (const String& Name : SaveFileNames(FileName)) {
        const QByteArray Path = QFile::encodeName(Name);
        const int Fd = ::open(Path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (Fd < 0) continue;
        struct stat St;
        if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0) ::unlink(Path.constData());
        ::close(Fd);
    }
}

TCatFileOps DefaultFileOps() { return TCatFileOps(); }

// The symbol of a record that did not load, when its first fields can still be read ("" otherwise).
String SymbolOfRecord(const QByteArray& Bytes, int64_t Pos, int64_t End, bool Layout16) {
    const int64_t At = Pos + (Layout16 ? 4 : 10);
    if (At + 2 > End) return String();
    const int64_t Length = uint8_t(Bytes[qsizetype(At)]) | (uint8_t(Bytes[qsizetype(At + 1)]) << 8);
    if (At + 2 + Length > End) return String();
    String Symbol = AnsiDecode(Bytes.constData() + At + 2, qsizetype(Length));
    const qsizetype Tab = Symbol.indexOf(QLatin1Char('\t'));
    return Tab >= 0 ? Symbol.left(Tab) : Symbol;
}

String DamageText(const String& What, Integer ItemNo, int64_t Pos) {
    return QStringLiteral("%1 (element nr %2, pozycja %3).").arg(What).arg(ItemNo).arg(Pos);
}

}  // namespace

TCatFileOps& CatFileOps() {
    static TCatFileOps Ops = DefaultFileOps();
    return Ops;
}

void ResetCatFileOps() { CatFileOps() = DefaultFileOps(); }

TCatCollection::TCatCollection(Integer ALimit) : TCompareObjectSortedCollection(ALimit) {}

TCatCollection::~TCatCollection() {
    CloseStream();
}

namespace {

// The first-level weight of an ASCII letter or digit in the catalogue order (digits before letters, letters
// in alphabet order whatever their case); 0 for any other character.
int AsciiPrimary(char16_t C) {
    if (C >= u'0' && C <= u'9') return 1 + (C - u'0');
    if (C >= u'a' && C <= u'z') return 100 + (C - u'a');
    if (C >= u'A' && C <= u'Z') return 100 + (C - u'A');
    return 0;
}

}  // namespace

int CompareCatalogOrder(QStringView S1, QStringView S2) {
    qsizetype Common = 0;
    const qsizetype N = std::min(S1.size(), S2.size());
    while (Common < N && S1[Common] == S2[Common]) ++Common;
    // Two letters or digits of different first-level weight right after the common beginning decide.
    if (Common < N) {
        const int P1 = AsciiPrimary(S1[Common].unicode()), P2 = AsciiPrimary(S2[Common].unicode());
        if (P1 && P2 && P1 != P2) return P1 < P2 ? -1 : 1;
    }
    // Stay off the middle of a surrogate pair.
    if (Common > 0 && S1[Common - 1].isHighSurrogate()) --Common;
    return AnsiCompareStr(S1.mid(Common), S2.mid(Common));
}

Integer TCatCollection::Compare(void* Key1, void* Key2) {
    if (CompareObject()) return inherited::Compare(Key1, Key2);
    return CompareCatalogOrder(static_cast<TCatItem*>(Key1)->GetDisplaySymbol(), static_cast<TCatItem*>(Key2)->GetDisplaySymbol());
}

Integer TCatCollection::Insert(TObject* Item) {
    // Files are mostly stored in order: an item after the last one goes to the end at once.
    if (Sorted() && Count() > 0 && Item && Compare(KeyOf(At(Count() - 1)), KeyOf(Item)) < 0)
        return PlaceAt(Count(), Item);
    return inherited::Insert(Item);
}

Integer TCatCollection::PlaceAt(Integer Index, TObject* Item) {
    if (!Item) throw ECollectionError(-1, ClassName());
    Index = std::clamp(Index, Integer(0), Count());
    InsertRaw(Index, Item);
    SetChanged();
    return Index;
}

// ---------------------------------------------------------------------------------------------------------
// Reading files

TCatCollection* TCatCollection::LoadFromFile(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted) {
    auto* Coll = new TCatCollection(20);
    Coll->SetSorted(Sorted);
    return LoadFile(Coll, FileName, VerInfo, ShowErrors, rkFull);
}

TCatCollection* TCatCollection::LoadFromFile16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted) {
    auto* Coll = new TCatCollection(20);
    Coll->SetSorted(Sorted);
    return LoadFile(Coll, FileName, VerInfo, ShowErrors, rkFull16);
}

TCatCollection* TCatCollection::LoadIndex(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors) {
    return LoadFile(new TIndCatCollection(20), FileName, VerInfo, ShowErrors, rkIndex);
}

TCatCollection* TCatCollection::LoadIndex16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors) {
    return LoadFile(new TIndCatCollection(20), FileName, VerInfo, ShowErrors, rkIndex16);
}

namespace {

// The items of a load in file order, put into the collection at once: sorted with one sort, in the order
// that inserting them one by one gives (a later item before its equals), without moving the array for
// every item that comes out of order.
class TLoadedItems {
public:
    explicit TLoadedItems(bool Index) : FIndex(Index) {}
    ~TLoadedItems() {
        for (TObject* O : FItems) delete O;
    }
    void Add(TObject* Item) { FItems.push_back(Item); }
    void FreeAll() {
        for (TObject* O : FItems) delete O;
        FItems.clear();
    }
    void MoveInto(TCatCollection* Coll) {
        auto Less = [&](TObject* A, TObject* B) {
            if (FIndex)
                return CompareCatalogOrder(static_cast<TIndCatItem*>(A)->IndexDisplaySymbol(),
                                           static_cast<TIndCatItem*>(B)->IndexDisplaySymbol()) < 0;
            return Coll->Compare(Coll->KeyOf(A), Coll->KeyOf(B)) < 0;
        };
        if (Coll->Sorted() && !std::is_sorted(FItems.begin(), FItems.end(), [&](TObject* A, TObject* B) { return !Less(B, A); })) {
            // A file stored in reverse order is in order once reversed.
            std::reverse(FItems.begin(), FItems.end());
            if (!std::is_sorted(FItems.begin(), FItems.end(), Less)) std::stable_sort(FItems.begin(), FItems.end(), Less);
        }
        if (Coll->Limit() < Coll->Count() + Integer(FItems.size())) Coll->SetLimit(Coll->Count() + Integer(FItems.size()));
        for (TObject* O : FItems) Coll->PlaceAt(Coll->Count(), O);
        FItems.clear();
    }

private:
    bool FIndex;
    std::vector<TObject*> FItems;
};

}  // namespace

TCatCollection* TCatCollection::LoadFile(TCatCollection* Coll, const String& FileName, TFileVerInfo* VerInfo,
                                         bool ShowErrors, TReadKind Kind) {
    if (IsBlank(FileName)) return Coll;
    Coll->FFileName = FileName;
    Coll->FVerInfo = VerInfo;
    const bool Layout16 = Kind == rkFull16 || Kind == rkIndex16;
    const bool Index = Kind == rkIndex || Kind == rkIndex16;
    QStringList BadItems;
    Integer BadCount = 0;
    // Index entries share the texts of equal producers.
    TTextCache Producers;
    TLoadedItems Loaded(Index);
    TWaitCursor Wait;
    try {
        // The header is checked by the versioned stream; the whole file is then read at once.
        QByteArray Bytes;
        int64_t BodyStart;
        Coll->FStamp = StampOf(FileName);
        {
            TObjectStream File(10149, FileName, VerInfo, smRead);
            BodyStart = File.GetPosition();
            const int64_t Size = File.Stream()->Size();
            if (Size > int64_t(0x7FFFFFFF)) throw EReadError(QStringLiteral("Plik jest za duży."));
            Bytes.resize(qsizetype(Size));
            File.SetPosition(0);
            if (Size > 0 && File.Read(Bytes.data(), Integer(Size)) != Integer(Size))
                throw EReadError(QStringLiteral("Nie można odczytać pliku."));
        }
        const int64_t FileSize = Bytes.size();
        TRecordView View(Bytes.constData(), FileSize);
        TObjectStream S(&View);
        S.SetPosition(BodyStart);
        Integer N, Capacity;
        // Replaced while it was read: the entries' positions would point into the other file.
        if (StampOf(FileName) != Coll->FStamp || Coll->FStamp.Size != FileSize)
            throw EReadError(QStringLiteral("Plik zmienił się w trakcie wczytywania."));
        if (Layout16) {
            N = S.ReadSmallIntEmpty();
            Capacity = S.ReadSmallIntEmpty();
            S.ReadSmallInt();
            if (N == EmptyInt) N = 0;
        } else {
            N = S.ReadInteger();
            Capacity = S.ReadInteger();
            S.ReadInteger();
        }
        if (View.Overrun) throw EReadError(QStringLiteral("Plik kończy się przed liczbą elementów."));
        const int64_t Room = (FileSize - S.GetPosition()) / (Layout16 ? MinEntrySize16 : MinEntrySize);
        if (N < 0 || N > Room) throw EReadError(QStringLiteral("Nieprawidłowa liczba elementów: %1.").arg(N));
        Coll->SetLimit(KeptCapacity(Capacity, N));

        int64_t At = S.GetPosition();
        for (Integer I = 1; I <= N; ++I) {
            const int64_t EntryPos = At;
            Integer E = 0;
            if (At + 4 <= FileSize) {
                const auto* P = reinterpret_cast<const uint8_t*>(Bytes.constData() + At);
                E = Integer(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
            }
            const int64_t Pos = At + 4;
            if (At + 4 > FileSize || E <= Pos || E > FileSize)
                throw EReadError(DamageText(QStringLiteral("Nieprawidłowa pozycja końca elementu"), I, EntryPos));
            At = E;
            if (Index) {
                auto* Entry = new TIndCatItem();
                try {
                    Entry->LoadEntry(Bytes.constData(), Pos, E, Layout16, &Producers);
                } catch (const Exception& Ex) {
                    delete Entry;
                    throw EReadError(DamageText(QStringLiteral("Uszkodzony indeks: ") + Ex.Message(), I, Pos));
                }
                Loaded.Add(Entry);
                continue;
            }
            S.SetPosition(Pos);
            View.SetLimit(Bytes.constData(), E);
            {
                TStreamableObject* Obj = nullptr;
                String Reason;
                try {
                    Obj = Layout16 ? S.ReadObject16() : S.ReadObject();
                    if (View.Overrun) Reason = QStringLiteral("rekord jest niepełny");
                    else if (!dynamic_cast<TCatItem*>(Obj)) Reason = QStringLiteral("to nie jest element katalogu");
                } catch (const Exception& Ex) {
                    Reason = Ex.Message();
                } catch (const std::exception& Ex) {
                    Reason = QString::fromUtf8(Ex.what());
                }
                if (Reason.isEmpty()) {
                    auto* Item = static_cast<TCatItem*>(Obj);
                    Item->SetStreamPos(Integer(Pos));
                    Loaded.Add(Item);
                } else {
                    delete Obj;
                    ++BadCount;
                    if (BadItems.size() < MaxNamedBadItems) {
                        const String Symbol = SymbolOfRecord(Bytes, Pos, E, Layout16);
                        BadItems << QStringLiteral("nr %1%2 (pozycja %3): %4")
                                        .arg(I)
                                        .arg(Symbol.isEmpty() ? String() : QStringLiteral(" '%1'").arg(Symbol))
                                        .arg(Pos)
                                        .arg(Reason);
                    }
                    View.Overrun = false;
                }
            }
            View.SetLimit(Bytes.constData(), FileSize);
            S.SetPosition(E);
        }
    } catch (const Exception& Ex) {
        if (Index) {
            Loaded.FreeAll();
            Coll->FreeAll();
            Coll->SetLimit(20);
        }
        if (ShowErrors) ShowErrorFmt(10150, {FileName, Ex.Message()});
    }
    Loaded.MoveInto(Coll);
    if (BadCount > 0 && ShowErrors) ShowErrorFmt(10155, {FileName, BadCount, BadItems.join(QStringLiteral("; "))});
    Coll->SetModified(false);
    return Coll;
}

// ---------------------------------------------------------------------------------------------------------
// Bodies in a stream

void TCatCollection::ReadBody(TObjectStream& S, bool Layout16) {
    Integer N;
    if (Layout16) {
        N = S.ReadSmallIntEmpty();
        S.ReadSmallInt();
        S.ReadSmallInt();
        if (N == EmptyInt) N = 0;
    } else {
        N = S.ReadInteger();
        S.ReadInteger();
        S.ReadInteger();
    }
    // A count the rest of the stream cannot hold is damage, as is an entry past the end or without item.
    const int64_t Size = S.Stream() ? S.Stream()->Size() : 0;
    if (N < 0 || N > (Size - S.GetPosition()) / (Layout16 ? MinEntrySize16 : MinEntrySize))
        throw EReadError(QStringLiteral("Nieprawidłowa liczba elementów: %1.").arg(N));
    for (Integer I = 0; I < N; ++I) {
        if (S.GetPosition() + (Layout16 ? MinEntrySize16 : MinEntrySize) > Size)
            throw EReadError(QStringLiteral("Dane kończą się przed elementem nr %1.").arg(I + 1));
        S.ReadInteger();  // E
        std::unique_ptr<TStreamableObject> Obj(Layout16 ? S.ReadObject16() : S.ReadObject());
        if (!dynamic_cast<TCatItem*>(Obj.get()) || S.GetPosition() > Size)
            throw EReadError(QStringLiteral("Element nr %1 nie jest elementem katalogu.").arg(I + 1));
        Insert(Obj.release());
    }
    SetModified(false);
}

void TCatCollection::Load(TObjectStream& S) { ReadBody(S, false); }
void TCatCollection::Load16(TObjectStream& S) { ReadBody(S, true); }

void TCatCollection::ReadItems(TObjectStream& S) {
    FreeAll();
    ReadBody(S, false);
}

void TCatCollection::StoreBody(TObjectStream& S, bool Layout16) {
    SetModified(false);
    if (Layout16) {
        if (Count() > MaxCollectionSize16) throw EObjectStream(-14, {qint64(Count())});
        S.WriteSmallIntEmpty(Count());
        S.WriteSmallIntEmpty(std::min(KeptCapacity(Limit(), Count()), MaxCollectionSize16));
        S.WriteSmallIntEmpty(10);
    } else {
        S.WriteInteger(Count());
        S.WriteInteger(KeptCapacity(Limit(), Count()));
        S.WriteInteger(10);
    }
    for (TObject* O : *this) {
        const int64_t P = S.GetPosition();
        S.WriteInteger(0);
        auto* Obj = static_cast<TStreamableObject*>(O);
        if (Layout16) S.WriteObject16(Obj);
        else S.WriteObject(Obj);
        const int64_t E = S.GetPosition();
        if (E > 0x7FFFFFFF) throw EObjectStream(-15, {qint64(E)});
        S.SetPosition(P);
        S.WriteInteger(Integer(E));
        S.SetPosition(E);
    }
}

void TCatCollection::Store(TObjectStream& S) { StoreBody(S, false); }
void TCatCollection::Store16(TObjectStream& S) { StoreBody(S, true); }

void TCatCollection::StoreEx(TObjectStream& S) {
    S.WriteInteger(Count());
    S.WriteInteger(Limit());
    S.WriteInteger(10);
    for (TObject* O : *this) {
        const int64_t P = S.GetPosition();
        S.WriteInteger(0);
        S.WriteObjectEx(static_cast<TStreamableObject*>(O));
        const int64_t E = S.GetPosition();
        S.SetPosition(P);
        S.WriteInteger(Integer(E));
        S.SetPosition(E);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Saving

bool TCatCollection::SaveToFile(const String& FileName, TFileVerInfo* VerInfo) { return SaveFile(FileName, VerInfo, false); }
bool TCatCollection::SaveToFile16(const String& FileName, TFileVerInfo* VerInfo) { return SaveFile(FileName, VerInfo, true); }

bool TCatCollection::SaveFile(const String& FileName, TFileVerInfo* VerInfo, bool Layout16) {
    // A target that cannot be replaced (a read-only file or folder) is told before anything is touched.
    String Why;
    if (!CanReplaceFile(FileName, &Why)) return TellSaveResult(TSaveResult::Failed(Why));
    // The on-demand stream reads the file that is about to be replaced.
    CloseStream();
    FFileName = FileName;
    FVerInfo = VerInfo;
    RemoveStaleSaveFiles(FileName);
    const bool WasModified = Modified();
    // The temporary file is made and locked by the writer, and stays locked until it is in place, so that
    // no other save takes it for a stale one.
    TSaveFileLock TempLock;
    const TSaveResult Saved = SaveFileSafely(
        FileName,
        [&](const String& TempName, String& Why) {
            try {
                if (!TempLock.Create(TempName)) throw EWriteError(QStringLiteral("Nie można utworzyć pliku %1.").arg(TempName));
                TObjectStream S(10151, TempName, VerInfo, smCreate);
                // The body is made in memory (its end positions count from the file's start) and written at once.
                const int64_t HeaderSize = S.GetPosition();
                TObjectStream Body;
                const QByteArray Header(qsizetype(HeaderSize), '\0');
                Body.Write(Header.constData(), Integer(Header.size()));
                StoreBody(Body, Layout16);
                auto* Memory = static_cast<TMemoryStream*>(Body.Stream());
                const int64_t Size = Memory->Size() - HeaderSize;
                if (S.Write(static_cast<const char*>(Memory->Memory()) + HeaderSize, Integer(Size)) != Size)
                    throw EWriteError(QStringLiteral("Nie można zapisać pliku %1.").arg(TempName));
                if (CatFileOps().AfterBody) CatFileOps().AfterBody(S);
            } catch (const Exception& Ex) {
                Why = LoadMessageText(10151, {FileName, Ex.Message()});
                return false;
            }
            return true;
        },
        true);
    if (!Saved) {
        SetModified(WasModified);
        return TellSaveResult(Saved);
    }
    FStamp = StampOf(FileName);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The on-demand stream

void TCatCollection::SetKeepStreamOpen(bool Value) {
    FKeepStreamOpen = Value;
    if (!Value) CloseStream();
}

TCatCollection::TFileStamp TCatCollection::StampOf(const String& FileName) {
    TFileStamp Stamp;
    struct stat St;
    if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &St) != 0) return Stamp;
    Stamp.Size = St.st_size;
    Stamp.ModifiedNs = int64_t(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
    Stamp.Device = St.st_dev;
    Stamp.Inode = St.st_ino;
    return Stamp;
}

TObjectStream* TCatCollection::OpenStream() {
    if (!FStream) FStream = new TObjectStream(10149, FFileName, FVerInfo, smRead);
    return FStream;
}

void TCatCollection::CloseStreamUnlessKept() {
    if (!FKeepStreamOpen) CloseStream();
}

void TCatCollection::CloseStream() {
    delete FStream;
    FStream = nullptr;
}

QByteArray TCatCollection::ReadRecord(Integer Pos, Integer End) {
    struct TCloser {
        TCatCollection* C;
        ~TCloser() { C->CloseStreamUnlessKept(); }
    };
    if (Pos < 0 || End <= Pos || int64_t(End) - Pos > MaxRecordSize)
        throw EReadError(QStringLiteral("Nieprawidłowe położenie elementu w pliku %1.").arg(FFileName));
    if (StampOf(FFileName) != FStamp) {
        CloseStream();
        throw EReadError(QStringLiteral("Plik %1 zmienił się od wczytania katalogu.").arg(FFileName));
    }
    TObjectStream* S = OpenStream();
    TCloser Closer{this};
    QByteArray Bytes(End - Pos, '\0');
    S->SetPosition(Pos);
    if (S->Read(Bytes.data(), Integer(Bytes.size())) != Bytes.size())
        throw EReadError(QStringLiteral("Plik %1 jest krótszy niż indeks podaje.").arg(FFileName));
    return Bytes;
}

bool TCatCollection::FileChanged() const { return !FFileName.isEmpty() && FStamp.Size >= 0 && StampOf(FFileName) != FStamp; }

TCatItem* TCatCollection::ReadItemAt(Integer Pos, Integer End, bool Layout16) {
    return ItemFromRecord(ReadRecord(Pos, End), Pos, Layout16);
}

TCatItem* TCatCollection::ItemFromRecord(const QByteArray& Record, Integer Pos, bool Layout16) const {
    TRecordView View(Record.constData(), Record.size());
    TObjectStream S(&View);
    std::unique_ptr<TStreamableObject> Obj(Layout16 ? S.ReadObject16() : S.ReadObject());
    auto* Item = dynamic_cast<TCatItem*>(Obj.get());
    if (View.Overrun || !Item)
        throw EReadError(QStringLiteral("Element w pliku %1 (pozycja %2) jest uszkodzony.").arg(FFileName).arg(Pos));
    Obj.release();
    Item->SetStreamPos(Pos);
    return Item;
}
