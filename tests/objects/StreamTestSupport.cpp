#include "StreamTestSupport.h"

IMPLEMENT_CLASS(TTestItem, TLinesItem)

namespace {
// Stored only in layout A; its other layouts stay abstract.
class TTestItemOnlyA : public TStreamableObject {
    DECLARE_CLASS(TTestItemOnlyA, TStreamableObject)
    DECLARE_REG_CODE(TestItemOnlyACode)
public:
    void Load(TObjectStream& S) override { S.ReadInteger(); }
    void Store(TObjectStream& S) override { S.WriteInteger(1); }
};
IMPLEMENT_CLASS(TTestItemOnlyA, TStreamableObject)
}  // namespace

QByteArray HexBytes(const char* Hex) {
    QByteArray Digits;
    for (const char* P = Hex; *P; ++P)
        if (!(*P == ' ' || *P == '\n' || *P == '\t')) Digits += *P;
    return QByteArray::fromHex(Digits);
}

QByteArray StreamBytes(const TObjectStream& S) {
    auto* M = dynamic_cast<TCustomMemoryStream*>(S.Stream());
    return M ? M->Bytes() : QByteArray();
}

void FillStream(TObjectStream& S, const QByteArray& Bytes) {
    S.Stream()->SetSize(0);
    S.SetPosition(0);
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    S.SetPosition(0);
}

std::vector<Integer> Keys(const TObjectCollection& C) {
    std::vector<Integer> Result;
    for (TObject* Item : C) Result.push_back(Item ? static_cast<TTestItem*>(Item)->Key : -1);
    return Result;
}

void RegisterTestStreamClasses() {
    RegisterStreamClass<TTestItem>();
    RegisterStreamClass<TTestItemOnlyA>();
}
