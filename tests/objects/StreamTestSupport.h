#pragma once
// Shared helpers of the object-stream and collection tests: hex fixtures and small streamable classes.
#include "objects/Collections.h"
#include "StreamBytes.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"

#include "platform/core/MemoryStream.h"

#include <QByteArray>
#include <QString>

#include <vector>


// Registration codes of the test classes; far from the codes the system uses.
constexpr Cardinal TestItemCode = 9100;      // 0x238C
constexpr Cardinal TestItemOnlyACode = 9101;  // layout A only

// A streamable item with a key, distinct in each layout: A writes the key as 32 bits, B with the
// 16-bit empty form, C the key and a marker byte 0xCC. Counts its live instances.
class TTestItem : public TLinesItem {
    DECLARE_CLASS(TTestItem, TLinesItem)
    DECLARE_REG_CODE(TestItemCode)
public:
    TTestItem() { ++Live; }
    explicit TTestItem(Integer AKey, bool AEmpty = false, Integer ALines = 1)
        : Key(AKey), Empty(AEmpty), Lines(ALines) {
        ++Live;
    }
    ~TTestItem() override { --Live; }

    Integer Key = 0;
    bool Empty = false;
    Integer Lines = 1;
    inline static int Live = 0;

    void Load(TObjectStream& S) override { Key = S.ReadInteger(); }
    void Load16(TObjectStream& S) override { Key = S.ReadSmallIntEmpty(); }
    void LoadEx(TObjectStream& S) override {
        Key = S.ReadInteger();
        if (S.ReadByte() != 0xCC) throw EReadError(QStringLiteral("marker"));
    }
    void Store(TObjectStream& S) override { S.WriteInteger(Key); }
    void Store16(TObjectStream& S) override { S.WriteSmallIntEmpty(Key); }
    void StoreEx(TObjectStream& S) override {
        S.WriteInteger(Key);
        S.WriteByte(0xCC);
    }
    bool IsEmpty() const override { return Empty; }
    void CopyTo(TStreamableObject*& Dest) const override {
        TCopyDest<TTestItem> D(Dest);
        inherited::CopyTo(Dest);
        D->Key = Key;
        D->Empty = Empty;
        D->Lines = Lines;
        D.Commit();
    }
    Integer LineCount() override { return Lines; }
    void GetLineText(Integer Line, Integer Arg, String& Text) override {
        Text = QStringLiteral("%1:%2:%3").arg(Key).arg(Line).arg(Arg);
    }
    Integer GetLineValue(Integer Line) override { return Key * 100 + Line; }
};

// Keys of the items of a collection, in index order (nil entries give -1).
std::vector<Integer> Keys(const TObjectCollection& C);

// Registers the test classes (once).
void RegisterTestStreamClasses();
