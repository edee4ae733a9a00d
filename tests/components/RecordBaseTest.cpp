// The record on its own, with a minimal field kind made here: stream matching by name, skipping,
// truncation, attaching, consumers, comparisons and links to objects that are freed.
#include "components/NumericFields.h"
#include "components/Records.h"

#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {
// A field holding a text, saved as tag 1.
class TTextField : public TQVField {
public:
    explicit TTextField(TComponent* Owner) : TQVField(Owner) { FFieldKind = fkString; }
    String GetAsString() override { return Value; }
    void SetAsString(const String& V) override {
        if (V == Value) return;
        Value = V;
        Changed();
    }
    bool IsEmpty() override { return Value.isEmpty(); }
    TValue GetAsVariant() override { return Value; }
    String Value;
};

TTextField* AddField(TQVDBRecord* R, const char* Name) {
    auto* F = new TTextField(R->Owner());
    F->SetName(QString::fromLatin1(Name));
    F->SetRecord(R);
    return F;
}

QByteArray Bytes(TObjectStream& S) {
    auto* M = dynamic_cast<TMemoryStream*>(S.Stream());
    return QByteArray(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
}
}  // namespace

TEST(RecordBase, StreamEntriesFindTheirFieldsByNameAndSkipTheRest) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    R->SetName(QStringLiteral("R_A"));
    AddField(R, "A")->Value = QStringLiteral("alfa");
    AddField(R, "B")->Value = QStringLiteral("beta");
    AddField(R, "Skip")->SetStoreEnabled(false);
    TObjectStream S;
    R->SaveToStream(S);
    // Count 2, "A", tag 1, "alfa", ...
    EXPECT_EQ(Bytes(S).left(8).toHex().toStdString(), "020000000100" "4101");

    auto* R2 = new TQVDBRecord(&Owner);
    R2->SetName(QStringLiteral("R_B"));
    // Same names in another order, one in other letter case, one field missing from the stream.
    TComponent Other(nullptr);
    auto* B2 = new TTextField(&Other);
    B2->SetName(QStringLiteral("b"));
    B2->SetRecord(R2);
    auto* C2 = new TTextField(&Other);
    C2->SetName(QStringLiteral("C"));
    C2->SetRecord(R2);
    C2->Value = QStringLiteral("stays");
    auto* A2 = new TTextField(&Other);
    A2->SetName(QStringLiteral("A"));
    A2->SetRecord(R2);
    S.SetPosition(0);
    R2->LoadFromStream(S);
    EXPECT_EQ(A2->Value, QStringLiteral("alfa"));
    EXPECT_EQ(B2->Value, QStringLiteral("beta"));
    EXPECT_EQ(C2->Value, QStringLiteral("stays"));
    delete R2;
}

TEST(RecordBase, UnknownEntriesAreSkippedByTagAndATruncatedStreamRaises) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* A = AddField(R, "A");
    TObjectStream S;
    S.WriteInteger(4);
    S.WriteString(QStringLiteral("X"));  // a float nobody has
    S.WriteByte(7);
    S.WriteDouble(2.5);
    S.WriteString(QStringLiteral("Y"));  // a tag without payload
    S.WriteByte(13);
    S.WriteString(QStringLiteral("Z"));  // a word
    S.WriteByte(4);
    S.WriteSmallInt(7);
    S.WriteString(QStringLiteral("a"));
    S.WriteByte(1);
    S.WriteString(QStringLiteral("found"));
    S.SetPosition(0);
    R->LoadFromStream(S);
    EXPECT_EQ(A->Value, QStringLiteral("found"));

    // Cut the last text short: the error comes, what was read before stays.
    const QByteArray Whole = Bytes(S);
    TObjectStream Cut;
    Cut.Write(Whole.constData(), Integer(Whole.size() - 2));
    Cut.SetPosition(0);
    A->Value.clear();
    EXPECT_THROW(R->LoadFromStream(Cut), EReadError);
    EXPECT_TRUE(A->Value.isEmpty());
}

// A field whose storing is off keeps its value when a stream that names it is loaded; its entry is
// stepped over.
TEST(RecordBase, AFieldThatIsNotStoredIsNotLoaded) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* Kept = AddField(R, "Kept");
    auto* A = AddField(R, "A");
    Kept->SetStoreEnabled(false);
    Kept->Value = QStringLiteral("own");
    TObjectStream S;
    S.WriteInteger(2);
    for (const char* Name : {"Kept", "A"}) {
        S.WriteString(QString::fromLatin1(Name));
        S.WriteByte(1);
        S.WriteString(QStringLiteral("from stream"));
    }
    S.SetPosition(0);
    R->LoadFromStream(S);
    EXPECT_EQ(Kept->Value, QStringLiteral("own"));
    EXPECT_EQ(A->Value, QStringLiteral("from stream"));
    EXPECT_EQ(S.GetPosition(), Bytes(S).size());
}

TEST(RecordBase, ARecordWithoutStoredFieldsWritesZeroCount) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    AddField(R, "A")->SetStoreEnabled(false);
    TObjectStream S;
    R->SaveToStream(S);
    EXPECT_EQ(Bytes(S).toHex().toStdString(), "00000000");
}

TEST(RecordBase, ASecondFieldOfTheSameNameIsRefused) {
    TComponent Owner(nullptr), Other(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* A = AddField(R, "PF_Symbol");
    auto* Dup = new TTextField(&Other);
    Dup->SetName(QStringLiteral("pf_symbol"));
    TMessageBoxTestSink Sink;
    Dup->SetRecord(R);
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_EQ(Sink.Last().Text.toStdString(), "Pole 'pf_symbol' jest już przyłączone.");
    EXPECT_EQ(R->GetFieldCount(), 1);
    EXPECT_EQ(Dup->Record(), nullptr);
    EXPECT_EQ(R->FindField(QStringLiteral("PF_SYMBOL")), A);
    EXPECT_EQ(A->GetIndex(), 0);
    EXPECT_EQ(Dup->GetIndex(), -1);
}

// Fields are found by name ignoring case after each change of the record: attached, renamed, detached,
// freed.
TEST(RecordBase, FindFieldFollowsAttachRenameDetachAndFree) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* A = AddField(R, "PF_A");
    auto* B = AddField(R, "PF_B");
    auto* C = AddField(R, "PF_C");
    struct TCase {
        const char* Name;
        TCustomQVField* Expected;
    };
    for (const TCase& T : {TCase{"pf_a", A}, TCase{"PF_B", B}, TCase{"Pf_c", C}, TCase{"PF_D", nullptr},
                           TCase{"PF_", nullptr}, TCase{"PF_AB", nullptr}, TCase{"", nullptr},
                           TCase{"PF_\xC4\x84", nullptr}})  // PF_Ą
        EXPECT_EQ(R->FindField(QString::fromUtf8(T.Name)), T.Expected) << T.Name;
    B->SetName(QStringLiteral("PF_X"));
    EXPECT_EQ(R->FindField(QStringLiteral("pf_b")), nullptr);
    EXPECT_EQ(R->FindField(QStringLiteral("pf_x")), B);
    // Renamed to a name another field had: the first one in the record is found.
    A->SetName(QStringLiteral("PF_Y"));
    C->SetName(QStringLiteral("PF_A"));
    EXPECT_EQ(R->FindField(QStringLiteral("PF_A")), C);
    R->DetachField(C);
    EXPECT_EQ(R->FindField(QStringLiteral("PF_A")), nullptr);
    EXPECT_EQ(R->FindField(QStringLiteral("PF_Y")), A);
    delete C;
    auto* D = AddField(R, "PF_A");
    EXPECT_EQ(R->FindField(QStringLiteral("pf_a")), D);
    delete B;
    EXPECT_EQ(R->FindField(QStringLiteral("PF_X")), nullptr);
    EXPECT_EQ(R->FindField(QStringLiteral("PF_Y")), A);
    EXPECT_EQ(R->GetFieldCount(), 2);
}

TEST(RecordBase, LinkingFiresOnlyForANewObjectUnlessSilent) {
    TComponent Owner(nullptr), X(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    int Fired = 0;
    R->OnLinkObject = [&](TCustomQVDBRecord*) { ++Fired; };
    R->SetLinkObject(&X);
    R->SetLinkObject(&X);
    EXPECT_EQ(Fired, 1);
    R->SetLinkObjectSilent(&X);
    EXPECT_EQ(Fired, 2);
}

TEST(RecordBase, CompareObjectsByTextRestoresTheLinkedObject) {
    // Texts come from the linked object through OnGetText.
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* F = AddField(R, "T");
    TComponent A(nullptr), B(nullptr), Linked(nullptr);
    F->OnGetText = [R](TObject*, String& Text, bool, bool&) {
        Text = static_cast<TComponent*>(R->LinkObject())->Name();
    };
    A.SetName(QStringLiteral("x10"));
    B.SetName(QStringLiteral("x9"));
    R->SetLinkObject(&Linked);
    EXPECT_EQ(R->CompareObjects(&A, &B, 0), -1);  // character order
    F->SetLenCompare(true);
    EXPECT_EQ(R->CompareObjects(&A, &B, 0), 1);  // the longer text is greater
    EXPECT_EQ(R->LinkObject(), &Linked);
    EXPECT_EQ(R->CompareObjects(&A, &B, 1), 0);
    EXPECT_EQ(R->LinkObject(), &Linked);
}

TEST(RecordBase, GroupWalksTheFieldsOfItsRecordsInOrder) {
    TComponent Owner(nullptr);
    auto* R1 = new TQVDBRecord(&Owner);
    auto* R2 = new TQVDBRecord(&Owner);
    AddField(R1, "A");
    auto* B = AddField(R2, "B");
    auto* C = AddField(R2, "C");
    auto* G = new TQVDBRecordsGroup(&Owner);
    G->AddRecord(R1);
    G->AddRecord(R2);
    EXPECT_EQ(G->GetFieldCount(), 3);
    EXPECT_EQ(G->GetField(1), B);
    EXPECT_EQ(G->GetField(2), C);
    TComponent X(nullptr);
    G->SetLinkObject(&X);
    EXPECT_EQ(R1->LinkObject(), &X);
    EXPECT_EQ(R2->LinkObject(), &X);
    delete R1;
    EXPECT_EQ(G->RecordCount(), 1);
    EXPECT_EQ(G->GetField(0), B);
}

TEST(RecordBase, AFloatThatIsNoNumberIsDamagedData) {
    TComponent Owner(nullptr);
    auto* R = new TQVDBRecord(&Owner);
    auto* F = new TDataFloatField(&Owner);
    F->SetName(QStringLiteral("F"));
    F->SetRecord(R);
    F->SetAsFloat(1.5);
    for (double Bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        TObjectStream S;
        S.WriteInteger(1);
        S.WriteString(QStringLiteral("F"));
        S.WriteByte(7);
        S.WriteDouble(Bad);
        S.SetPosition(0);
        EXPECT_THROW(R->LoadFromStream(S), EReadError);
        EXPECT_EQ(F->GetAsFloat(), 1.5);
    }
    // An integer field given no number keeps the empty value instead of an undefined one.
    auto* I = new TDataIntegerField(&Owner);
    I->SetAsFloat(std::nan(""));
    EXPECT_EQ(I->Value(), EmptyInt);
}

// A record's link does not outlive the object: freed by whoever owns it, the object is linked by no record
// any more, however it was linked, and without a fired OnLinkObject (the object is half gone); a record
// that links another object keeps it; a record freed before the object it linked is not told.
TEST(RecordBase, AnObjectFreedWhileLinkedIsLinkedByNoRecord) {
    TComponent A(nullptr), B(nullptr);
    A.SetName(QStringLiteral("a"));
    B.SetName(QStringLiteral("b"));
    using TLink = std::function<void(TQVDBRecord* R, TQVDBRecordsGroup* G, TObject* O)>;
    const std::pair<const char*, TLink> Ways[] = {
        {"SetLinkObject", [](TQVDBRecord* R, TQVDBRecordsGroup*, TObject* O) { R->SetLinkObject(O); }},
        {"SetLinkObjectSilent", [](TQVDBRecord* R, TQVDBRecordsGroup*, TObject* O) { R->SetLinkObjectSilent(O); }},
        {"a group", [](TQVDBRecord*, TQVDBRecordsGroup* G, TObject* O) { G->SetLinkObject(O); }},
        {"SaveObjectToRegistry", [](TQVDBRecord* R, TQVDBRecordsGroup*, TObject* O) { R->SaveObjectToRegistry(O, String(), 0); }},
        // Given back after a comparison of two other objects.
        {"CompareObjects", [&](TQVDBRecord* R, TQVDBRecordsGroup*, TObject* O) {
             R->SetLinkObjectSilent(O);
             R->CompareObjects(&A, &B, 0);
         }},
        // Linked first to an object that stays, then to this one.
        {"a second link", [](TQVDBRecord* R, TQVDBRecordsGroup*, TObject* O) {
             R->SetLinkObject(R->Owner());
             R->SetLinkObject(O);
         }},
    };
    for (const auto& [Way, Link] : Ways)
        for (const bool Component : {false, true}) {
            SCOPED_TRACE(std::string(Way) + (Component ? ", a component" : ", an object"));
            TComponent Owner(nullptr);
            auto* R = new TQVDBRecord(&Owner);
            auto* Other = new TQVDBRecord(&Owner);
            auto* G = new TQVDBRecordsGroup(&Owner);
            G->AddRecord(R);
            auto* F = AddField(R, "T");
            F->OnGetText = [](TObject*, String& Text, bool, bool&) { Text = QStringLiteral("t"); };
            F->SetStoreEnabled(false);
            TObject* O = Component ? static_cast<TObject*>(new TComponent(nullptr)) : new TObject;
            Link(R, G, O);
            ASSERT_EQ(R->LinkObject(), O);
            Other->SetLinkObject(&A);
            int Fired = 0;
            R->OnLinkObject = [&](TCustomQVDBRecord*) { ++Fired; };
            FreeObject(O);
            EXPECT_EQ(R->LinkObject(), nullptr);
            EXPECT_EQ(Fired, 0);
            EXPECT_EQ(Other->LinkObject(), &A);
            // Linked again, the record follows the new object alone.
            auto* Next = new TComponent(nullptr);
            R->SetLinkObject(Next);
            EXPECT_EQ(R->LinkObject(), Next);
            FreeObject(Next);
            EXPECT_EQ(R->LinkObject(), nullptr);
        }
    // Two records linking one object both let go; one freed first is not told; one that links another
    // object since is told of that one only.
    TComponent Owner(nullptr);
    auto* R1 = new TQVDBRecord(&Owner);
    auto* R2 = new TQVDBRecord(&Owner);
    auto* O = new TComponent(nullptr);
    R1->SetLinkObject(O);
    R2->SetLinkObject(O);
    auto* Gone = new TQVDBRecord(&Owner);
    Gone->SetLinkObject(O);
    delete Gone;
    // One of them linking another object since: the first is still told to the other.
    auto* P = new TComponent(nullptr);
    R1->SetLinkObject(P);
    FreeObject(O);
    EXPECT_EQ(R1->LinkObject(), P);
    EXPECT_EQ(R2->LinkObject(), nullptr);
    FreeObject(P);
    EXPECT_EQ(R1->LinkObject(), nullptr);
}
