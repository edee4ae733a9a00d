// Payloads of the component library: the first byte chooses the reader.
//   0  a record stream into a record with a field of every kind (then saved, loaded and saved again:
//      the second and third saves must agree)
//   1  lookup rows in the tagged-value form (then written and read back: the same rows)
//   2  tagged values (decoded, encoded and decoded again: the same values)
#include "FuzzSupport.h"

#include "components/ComponentsInit.h"
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/Records.h"
#include "components/TaggedValues.h"
#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/MemoryStream.h"

#include <memory>

namespace {
// The object behind the record's property fields. RecordStream links one to the record, and the
// fields reach its members through the property names published below.
class TFuzzItem : public TPersistent {
    DECLARE_CLASS(TFuzzItem, TPersistent)
public:
    TFuzzItem() = default;
    double L = EmptyFloat;
    String LFormula;
    Word Level = 0xFFFF;
    Byte Grey = 255;
    Integer Typ = EmptyInt;
    bool Visible = false;
    String Symbol;
};

// These strings are the names passed to SetValueProperty and SetFormulaProperty in RecordStream,
// so a renamed property must be changed in both places.
BEGIN_CLASS(TFuzzItem, TPersistent)
    PROPERTY("L", &TFuzzItem::L, &TFuzzItem::L)
    PROPERTY("LFormula", &TFuzzItem::LFormula, &TFuzzItem::LFormula)
    PROPERTY("Level", &TFuzzItem::Level, &TFuzzItem::Level)
    PROPERTY("Grey", &TFuzzItem::Grey, &TFuzzItem::Grey)
    PROPERTY("Typ", &TFuzzItem::Typ, &TFuzzItem::Typ)
    PROPERTY("Visible", &TFuzzItem::Visible, &TFuzzItem::Visible)
    PROPERTY("Symbol", &TFuzzItem::Symbol, &TFuzzItem::Symbol)
END_CLASS

template <class T>
T* Field(TComponent* Owner, TQVDBRecord* R, const char* Name) {
    // The component is created with Owner as its owner, so callers do not delete it; they use the
    // returned pointer only to set it up further.
    auto* F = new T(Owner);
    F->SetName(QString::fromLatin1(Name));
    F->SetRecord(R);
    return F;
}

QByteArray Saved(TQVDBRecord* R) {
    TObjectStream S;
    R->SaveToStream(S);
    auto* M = dynamic_cast<TMemoryStream*>(S.Stream());
    // The constructor copies the bytes, so the result stays valid after the stream is destroyed
    // here.
    return QByteArray(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
}

void Load(TQVDBRecord* R, const QByteArray& Bytes) {
    TObjectStream S;
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    // Writing leaves the position at the end, so it is set back for the load to start at the first
    // byte.
    S.SetPosition(0);
    R->LoadFromStream(S);
}

void RecordStream(const QByteArray& Bytes) {
    TComponent Owner(nullptr);
    auto* Types = new TLookUp(&Owner);
    Types->Items()->Add()->SetStored(QStringLiteral("A"), String(), QStringLiteral("a"), 3, true, -1);
    Types->Items()->Add()->SetStored(QStringLiteral("B"), String(), QStringLiteral("b"), 7, true, -1);
    auto* R = new TQVDBRecord(&Owner);
    R->SetName(QStringLiteral("R"));
    Field<TDataStringField>(&Owner, R, "S");
    Field<TDataBooleanField>(&Owner, R, "B");
    Field<TDataLookUpField>(&Owner, R, "K")->SetLookUp(Types);
    Field<TDataFloatField>(&Owner, R, "F");
    auto* Formula = Field<TDataFloatField>(&Owner, R, "FF");
    Formula->SetFormulaEnabled(true);
    Field<TDataIntegerField>(&Owner, R, "I");
    Field<TCalculatedField>(&Owner, R, "C");
    auto* PL = Field<TPropertyFloatField>(&Owner, R, "PL");
    PL->SetValueProperty(QStringLiteral("L"));
    PL->SetFormulaProperty(QStringLiteral("LFormula"));
    PL->SetDisplayScale(1000);
    PL->SetNumFp(1);
    Field<TPropertyWordField>(&Owner, R, "PW")->SetValueProperty(QStringLiteral("Level"));
    Field<TPropertyByteField>(&Owner, R, "PB")->SetValueProperty(QStringLiteral("Grey"));
    Field<TPropertyLookUpField>(&Owner, R, "PT")->SetValueProperty(QStringLiteral("Typ"));
    Field<TPropertyBooleanField>(&Owner, R, "PV")->SetValueProperty(QStringLiteral("Visible"));
    Field<TPropertyStringField>(&Owner, R, "PS")->SetValueProperty(QStringLiteral("Symbol"));
    TFuzzItem Item;
    // Linked before the first load and left linked through all three, so the property fields have
    // an object to work on.
    R->SetLinkObjectSilent(&Item);
    try {
        // Only this load may fail: the later ones read what the record itself saved, so an
        // exception there is not caught.
        Load(R, Bytes);
    } catch (const Exception&) {
        return;
    }
    const QByteArray First = Saved(R);
    Load(R, First);
    // First is not compared, so a value may change form on its first trip through save and load.
    // From Second on the bytes must be stable.
    const QByteArray Second = Saved(R);
    Load(R, Second);
    FUZZ_CHECK(Saved(R) == Second);
}

void LookUpRows(const QByteArray& Bytes) {
    TLookUp L(nullptr);
    try {
        ReadTaggedPayload(Bytes, [&](TReader* R) { L.Items()->ReadItems(R); });
    } catch (const Exception&) {
        return;
    }
    const QByteArray Written = WriteTaggedPayload([&](TWriter* W) { L.Items()->WriteItems(W); });
    TLookUp Copy(nullptr);
    ReadTaggedPayload(Written, [&](TReader* R) { Copy.Items()->ReadItems(R); });
    // The count is checked first, so the loop never asks Copy for a row it does not have.
    FUZZ_CHECK(Copy.GetCount() == L.GetCount());
    for (Integer I = 0; I < L.GetCount(); ++I) {
        FUZZ_CHECK(Copy.GetItem(I)->GetCaption() == L.GetItem(I)->GetCaption());
        FUZZ_CHECK(Copy.GetItem(I)->GetId() == L.GetItem(I)->GetId());
    }
}

void TaggedValues(const QByteArray& Bytes) {
    std::vector<TFormValue> Values;
    try {
        Values = DecodeTaggedValues(Bytes);
    } catch (const Exception&) {
        return;
    }
    const QByteArray Encoded = EncodeTaggedValues(Values);
    // Encodings are compared with each other, not with the input, so input that spells the same
    // values differently is accepted.
    FUZZ_CHECK(EncodeTaggedValues(DecodeTaggedValues(Encoded)) == Encoded);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeComponents();
    // Fields answer a value of another type with an error box: no box, and none modal.
    MessagesEnabled = false;
    SetMessageBoxHandler([](const TMessageBoxRequest& R) { return R.DefaultButton(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // An empty input has no byte to choose a reader; a single byte gives the chosen reader an
    // empty payload.
    if (Size < 1) return 0;
    const QByteArray Bytes = FuzzBytes(Data + 1, Size - 1);
    // The remainder decides, so 3 reads a record stream as 0 does, and 5 reads tagged values as 2
    // does.
    switch (Data[0] % 3) {
        case 0: RecordStream(Bytes); break;
        case 1: LookUpRows(Bytes); break;
        default: TaggedValues(Bytes); break;
    }
    return 0;
}
