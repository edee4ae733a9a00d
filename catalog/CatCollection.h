#pragma once
// The item collection of a catalogue and the catalogue file.
//
// A catalogue file is an object-stream file (versioned header) whose body is
//   layout A: Int32 count, Int32 capacity, Int32 10, then per item Int32 E and the framed item (Int32 code);
//   layout B: Int16 count, Int16 capacity, Int16 10 (0x8000 = empty), then per item Int32 E and the framed
//             item (Int16 code).
// E is the absolute file position just after the item's record: a reader steps over a record it cannot
// read, and an index keeps only where each record lies and reads it when asked.
//
// Reading a file never raises. A record that does not parse is skipped (one message names the file and
// the items); a damaged body (count, end positions) keeps the items before the damage and reports it; an
// index with any damaged entry is refused whole. Every record is parsed inside its own bytes, so nothing
// reads past the record or the file.
//
// Saving writes a ".TMP" sibling, copies the previous file to its '~' backup and then renames the new file
// over the old one in one step: at every moment the file holds either its old or its new content.
#include "CatItems.h"

#include "objects/SortedCollections.h"

#include <QByteArray>

#include <functional>

class TFileVerInfo;
class TObjectStream;

// The catalogue order of two texts: AnsiCompareStr, applied to what follows their common beginning (the
// Polish collation weighs each character on its own, so an equal beginning never decides; the tests check
// that this answers as AnsiCompareStr does).
int CompareCatalogOrder(QStringView S1, QStringView S2);

class TCatCollection : public TCompareObjectSortedCollection {
    DECLARE_CLASS(TCatCollection, TCompareObjectSortedCollection)
public:
    explicit TCatCollection(Integer ALimit = 10);
    ~TCatCollection() override;

    TCatItem* Item(Integer Index) const { return static_cast<TCatItem*>(At(Index)); }

    // ---- files (these constructors never raise; failures show 10150 when ShowErrors) ----
    static TCatCollection* LoadFromFile(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted);
    static TCatCollection* LoadFromFile16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted);
    // Index entries only (TIndCatItem); always sorted.
    static TCatCollection* LoadIndex(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors);
    static TCatCollection* LoadIndex16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors);

    // Writes a layout-A file safely; False (after a message) when the file was not replaced.
    bool SaveToFile(const String& FileName, TFileVerInfo* VerInfo);
    // Writes a layout-B file the same way (the catalogue engine's writer of legacy files).
    bool SaveToFile16(const String& FileName, TFileVerInfo* VerInfo);

    // ---- bodies inside a stream (no recovery: errors pass on) ----
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void ReadItems(TObjectStream& S);
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;

    // ---- the on-demand file stream ----
    const String& FileName() const { return FFileName; }
    TFileVerInfo* VerInfo() const { return FVerInfo; }
    bool KeepStreamOpen() const { return FKeepStreamOpen; }
    void SetKeepStreamOpen(bool Value);
    TObjectStream* OpenStream();
    void CloseStreamUnlessKept();
    void CloseStream();
    // The bytes [Pos, End) of the file (raises EReadError when they are not all there, or when the file
    // is no longer the one read: another size, time or file under the name).
    QByteArray ReadRecord(Integer Pos, Integer End);
    // True when the file read is no longer the one under its name (replaced, rewritten or gone): its
    // records can no longer be read on demand.
    bool FileChanged() const;
    // The full item whose record lies at [Pos, End) of the file, owned by the caller (raises on failure).
    TCatItem* ReadItemAt(Integer Pos, Integer End, bool Layout16);
    // The full item of a record read with ReadRecord from Pos, owned by the caller (raises on failure).
    TCatItem* ItemFromRecord(const QByteArray& Record, Integer Pos, bool Layout16) const;

    // ---- order ----
    Integer Compare(void* Key1, void* Key2) override;
    Integer Insert(TObject* Item) override;
    // Puts Item at Index (0..Count) whatever the order.
    Integer PlaceAt(Integer Index, TObject* Item);

protected:
    enum TReadKind { rkFull, rkFull16, rkIndex, rkIndex16 };
    static TCatCollection* LoadFile(TCatCollection* Coll, const String& FileName, TFileVerInfo* VerInfo,
                                    bool ShowErrors, TReadKind Kind);
    bool SaveFile(const String& FileName, TFileVerInfo* VerInfo, bool Layout16);
    void StoreBody(TObjectStream& S, bool Layout16);
    void ReadBody(TObjectStream& S, bool Layout16);

private:
    // What tells one state of a file from the next.
    struct TFileStamp {
        int64_t Size = -1, ModifiedNs = 0;
        uint64_t Device = 0, Inode = 0;
        bool operator==(const TFileStamp&) const = default;
    };
    static TFileStamp StampOf(const String& FileName);

    TObjectStream* FStream = nullptr;
    // The file as it was read or written (Size -1: unknown).
    TFileStamp FStamp;
    String FFileName;
    TFileVerInfo* FVerInfo = nullptr;
    bool FKeepStreamOpen = false;
};

class TIndCatCollection : public TCatCollection {
    DECLARE_CLASS(TIndCatCollection, TCatCollection)
public:
    explicit TIndCatCollection(Integer ALimit = 100) : TCatCollection(ALimit) {}
};

// The file operations of a save, replaceable by tests to make any step fail.
struct TCatFileOps {
    // Called after the body is written to the temporary stream, before it is closed.
    std::function<void(TObjectStream& S)> AfterBody;
};
TCatFileOps& CatFileOps();
// Restores the default operations.
void ResetCatFileOps();
