/*
 * Free functions load fixture bytes and move them in and out of a memory-backed stream. The
 * fixture class registers one pipe in the shared pipe catalogue and installs a finder callback
 * that searches its own map of materials. Construction then builds items that name the pipe and
 * the materials by symbol only, so they resolve between SetUp and TearDown and not outside that
 * span. A test may alter the pipe through the kept pointer, because SetUp builds a new one for
 * each test.
 */
#pragma once
// Helpers of the underfloor tests: the fixture files, a pipe in the pipe catalogue, materials found by
// the layers, and the construction of the worked values.
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/materials/MatLayer.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalog/Cat.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <map>
#include <memory>
#include "TestPaths.h"

// A file that cannot be opened gives an empty array, not a failure. Line breaks in a .hex file do
// no harm, since fromHex skips characters that are not hex digits.
inline QByteArray FixtureBytes(const char* Name) {
    QFile F(SourcePath("/tests/catalogs/underfloor/fixtures/") + QString::fromLatin1(Name));
    if (!F.open(QIODevice::ReadOnly)) return {};
    const QByteArray Data = F.readAll();
    return QString::fromLatin1(Name).endsWith(QLatin1String(".hex")) ? QByteArray::fromHex(Data) : Data;
}

inline QByteArray StreamBytes(const TObjectStream& S) { return static_cast<TMemoryStream*>(S.Stream())->Bytes(); }

// The stream must be a TMemoryStream, as the cast is unchecked. The final seek matters: after the
// write the position is at the end, and a reader would find nothing.
inline void FillStream(TObjectStream& S, const QByteArray& Data) {
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    M->Clear();
    M->Write(Data.constData(), int32_t(Data.size()));
    M->Seek(0, soBeginning);
}

// A pipe "PE-X 16X2" (Dnom 16, 16 x 2 mm, lambda 0.35) in the pipe catalogue, and the materials of the
// worked values found by the layers, while the fixture lives.
class UFRadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* P = new TCatPipeItem;
        P->SetTyp(PipeTypPlastic);
        P->SetSymbol(QStringLiteral("PE-X 16X2"));
        P->k = 7e-6;
        P->BetaConn = 1.1;
        P->Lambda = 0.35;
        // Dnom is in millimetres, Dout and Dins in metres: 16 with a 2 mm wall leaves 0.012
        // inside. The order fixes the row indices, 0 for 16 and 1 for 20.
        for (auto [Dnom, Dout, Dins] : {std::tuple{16, 0.016, 0.012}, std::tuple{20, 0.020, 0.016}}) {
            auto* Row = new TPipeDnItem;
            Row->Dnom = Dnom;
            Row->Dout = Dout;
            Row->Dins = Dins;
            P->InsertDnRow(P->DnCount(), Row);
        }
        Pipe = P;
        PipeCatalogs().Cat->AddItem(P);
        // The symbol is trimmed and upper-cased before the search while the map keys are stored as
        // given, so Lam needs upper-case names. On a miss both arguments stay unchanged.
        MaterialFinder() = [this](String& Symbol, TCatItem*& Item) {
            const auto It = Materials.find(Symbol.trimmed().toUpper());
            if (It == Materials.end()) return false;
            Item = It->second.get();
            Symbol = Item->GetDisplaySymbol();
            return true;
        };
        Lam("PŁYTKI", 1.0);
        Lam("JASTRYCH CEM", 1.2);
        Lam("EPS 100", 0.04);
        Lam("STROP", 1.7);
        Lam("PARKIET", 0.2);
    }
    void TearDown() override {
        PipeCatalogs().Cat->Unload();
        PipeCatalogs().TempCat->Clear();
        // The callback holds this fixture's address, so it must go before the fixture does.
        MaterialFinder() = nullptr;
    }

    // The map owns the item; a second call with the same symbol destroys the first one and leaves
    // its pointer dangling.
    TCatMatLamItem* Lam(const QString& Symbol, double Lambda) {
        auto* Item = new TCatMatLamItem();
        Item->SetSymbol(Symbol);
        Item->SetLamSW(Lambda);
        Item->SetLamW(Lambda);
        Item->SetTyp(6);
        Materials[Symbol].reset(Item);
        return Item;
    }

    static TMatLayer* Layer(const QString& Symbol, double D, const QString& ForD = QString()) {
        auto* L = new TMatLayer;
        L->SetMatSymbol(Symbol);
        L->SetD(D);
        L->SetForD(ForD);
        return L;
    }

    // Tiles 0.01 on screed 0.065 above the pipes, EPS 0.05 on a slab 0.15 below.
    std::unique_ptr<TCatUFRadItem> Construction(Byte Location = ufLocBetweenStoreys) {
        auto It = std::make_unique<TCatUFRadItem>();
        It->SetSymbol(QStringLiteral("GP"));
        It->SetPipeSymbol(QStringLiteral("PE-X 16X2"));
        It->Location = Location;
        It->SetHumCond(0);
        It->CalcMethod = ufMethodBalance;
        It->AddLayer(true, Layer(QStringLiteral("PŁYTKI"), 0.01));
        It->AddLayer(true, Layer(QStringLiteral("JASTRYCH CEM"), 0.065));
        It->AddLayer(false, Layer(QStringLiteral("EPS 100"), 0.05));
        It->AddLayer(false, Layer(QStringLiteral("STROP"), 0.15));
        return It;
    }

    TCatPipeItem* Pipe = nullptr;
    std::map<QString, std::unique_ptr<TCatItem>> Materials;
};
