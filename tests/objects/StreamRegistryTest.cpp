// The class registry and the framing of objects in the three layouts.
#include "StreamTestSupport.h"

#include "objects/SortedCollections.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Another class claiming the collection's code.
class TImpostor150 : public TStreamableObject {
    DECLARE_CLASS(TImpostor150, TStreamableObject)
    DECLARE_REG_CODE(150)
};
IMPLEMENT_CLASS(TImpostor150, TStreamableObject)

// Registered under 357: legacy 16-bit frames carry 330 for it.
class TItem357 : public TStreamableObject {
    DECLARE_CLASS(TItem357, TStreamableObject)
    DECLARE_REG_CODE(357)
public:
    Integer Value = 0;
    // Value travels as a SmallInt, so a round trip keeps only numbers from -32768 to 32767; the
    // other two layouts are not overridden here.
    void Load16(TObjectStream& S) override { Value = S.ReadSmallInt(); }
    void Store16(TObjectStream& S) override { S.WriteSmallInt(SmallInt(Value)); }
};
IMPLEMENT_CLASS(TItem357, TStreamableObject)

// Never registered; inherits nothing registered.
class TUnregistered : public TStreamableObject {
    DECLARE_CLASS(TUnregistered, TStreamableObject)
    DECLARE_REG_CODE(9999)
public:
    void Store(TObjectStream& S) override { S.WriteInteger(1); }
};
IMPLEMENT_CLASS(TUnregistered, TStreamableObject)

// Its loader owns a part and then fails: the reader must free the half-built object with its part.
class TFailingLoad : public TStreamableObject {
    DECLARE_CLASS(TFailingLoad, TStreamableObject)
    DECLARE_REG_CODE(9102)
public:
    std::unique_ptr<TTestItem> Part;
    void Load(TObjectStream& S) override {
        // The part is held by the member before the throw, so it goes away only when the
        // destructor of the whole object runs; that is what the live count checks.
        Part = std::make_unique<TTestItem>(S.ReadInteger());
        throw EReadError(QStringLiteral("broken"));
    }
};
IMPLEMENT_CLASS(TFailingLoad, TStreamableObject)

class ClassRegistry : public ::testing::Test {
protected:
    // Runs before each test, so within one process the same classes are registered repeatedly;
    // this relies on a second registration of a class under its own code being accepted.
    void SetUp() override {
        RegisterTestStreamClasses();
        RegisterStreamClass<TItem357>();
        RegisterStreamClass<TFailingLoad>();
    }
};

TEST_F(ClassRegistry, LibraryCodesAreRegisteredAndOrdered) {
    EXPECT_EQ(FindStreamClass(150), TObjectCollection::StaticClass());
    EXPECT_EQ(FindStreamClass(250), TCompareObjectSortedCollection::StaticClass());
    EXPECT_EQ(FindStreamClass(251), TCompareEventSortedCollection::StaticClass());
    EXPECT_EQ(FindStreamClass(151), nullptr);
    // Starting from 0 with a strict comparison, the loop fails on a code of 0 and on equal
    // neighbours as well as on a wrong order.
    Cardinal Previous = 0;
    for (TObject* Item : *StreamRegistry()) {
        const Cardinal Code = static_cast<TStreamRec*>(Item)->Code;
        EXPECT_LT(Previous, Code);
        Previous = Code;
    }
}

TEST_F(ClassRegistry, SameClassTwiceIsHarmlessAnotherClassUnderATakenCodeRaises) {
    const Integer Before = StreamRegistry()->Count();
    RegisterStreamClass<TObjectCollection>();
    EXPECT_EQ(StreamRegistry()->Count(), Before);
    try {
        RegisterStreamClass<TImpostor150>();
        FAIL() << "a second class took code 150";
    } catch (const EObjectStream& E) {
        EXPECT_EQ(E.ErrorCode(), -4);
        EXPECT_EQ(E.Message(), "Attempt to register TImpostor150 and TObjectCollection under the same registration code 150");
    }
    // The failed attempt must leave no trace: neither a new record nor a changed owner of 150.
    EXPECT_EQ(StreamRegistry()->Count(), Before);
    EXPECT_EQ(FindStreamClass(150), TObjectCollection::StaticClass());
}

TEST_F(ClassRegistry, FramesOfTheThreeLayouts) {
    TTestItem Item(0x1234);
    TObjectStream S;
    S.WriteObject(&Item);
    S.WriteObject16(&Item);
    // Layout C writes the code plus 10000, so 9100 goes out as 19100, low byte first. The 16-bit
    // frame takes 4 bytes, against 8 in layout A and 9 in layout C with its marker.
    S.WriteObjectEx(&Item);
    // 9100 = 0x238C, 19100 = 0x4A9C
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes("8C230000 34120000"
                                                  "8C23 3412"
                                                  "9C4A0000 34120000 CC")
                                             .toHex(' '));
    S.SetPosition(0);
    // The declarators are initialised from left to right, so the three reads happen in the order
    // of the writes; the caller owns what they return.
    std::unique_ptr<TStreamableObject> A(S.ReadObject()), B(S.ReadObject16()), C(S.ReadObjectEx());
    for (auto* Obj : {A.get(), B.get(), C.get()}) {
        ASSERT_TRUE(Obj->Is<TTestItem>());
        EXPECT_EQ(static_cast<TTestItem*>(Obj)->Key, 0x1234);
    }
}

TEST_F(ClassRegistry, LegacyCode330IsReadAs357OnlyIn16BitFrames) {
    TObjectStream S;
    FillStream(S, HexBytes("4A01 0700"));  // 330, then the value 7
    std::unique_ptr<TStreamableObject> Obj(S.ReadObject16());
    ASSERT_TRUE(Obj->Is<TItem357>());
    EXPECT_EQ(static_cast<TItem357*>(Obj.get())->Value, 7);

    TObjectStream A;
    // The same 330 in a 32-bit frame is looked up as it stands, so the error names 330 and not
    // 357.
    FillStream(A, HexBytes("4A010000"));
    try {
        std::unique_ptr<TStreamableObject>(A.ReadObject());
        FAIL();
    } catch (const EObjectStream& E) {
        EXPECT_EQ(E.ErrorCode(), -6);
        EXPECT_EQ(E.Message(), "Attempt to read unregistered class 330 from stream");
    }
}

TEST_F(ClassRegistry, UnregisteredCodesOnReadingRaise6AfterTheCode) {
    struct TCase {
        const char* Hex;
        int Layout;
        // 64 bits wide because layout C reports the stored code less 10000: 0x80000000 read as
        // signed gives -2147483648 - 10000 = -2147493648, which 32 bits cannot hold.
        qint64 Reported;
        int64_t PositionAfter;
    };
    const TCase Cases[] = {
        {"0F270000", 0, 9999, 4},  // layout A 9999
        {"FFFF", 1, -1, 2},        // layout B 0xFFFF: sign-extended
        {"1F4E0000", 2, 9999, 4},  // layout C 19999
        {"00000000", 0, 0, 4},
        // layout C codes whose offset leaves the 32-bit range either way
        {"00000080", 2, -2147483648LL - 10000, 4},
        {"FFFFFF7F", 2, 2147483647LL - 10000, 4},
        {"00000000", 2, -10000, 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Hex);
        TObjectStream S;
        FillStream(S, HexBytes(C.Hex));
        try {
            std::unique_ptr<TStreamableObject>(C.Layout == 0 ? S.ReadObject() : C.Layout == 1 ? S.ReadObject16() : S.ReadObjectEx());
            FAIL();
        } catch (const EObjectStream& E) {
            EXPECT_EQ(E.ErrorCode(), -6);
            EXPECT_EQ(E.Message(), QStringLiteral("Attempt to read unregistered class %1 from stream").arg(C.Reported));
        }
        // The code stays consumed when the lookup fails, two bytes in a 16-bit frame and four in
        // the others; the stream is not rewound.
        EXPECT_EQ(S.GetPosition(), C.PositionAfter);
    }
}

TEST_F(ClassRegistry, UnregisteredClassOnWritingRaises9AndWritesNothing) {
    TUnregistered Obj;
    TObjectStream S;
    for (auto Write : {&TObjectStream::WriteObject, &TObjectStream::WriteObject16, &TObjectStream::WriteObjectEx}) {
        try {
            (S.*Write)(&Obj);
            FAIL();
        } catch (const EObjectStream& E) {
            EXPECT_EQ(E.ErrorCode(), -9);
            EXPECT_EQ(E.Message(), "Attempt to write unregistered class TUnregistered to stream");
        }
    }
    // One check covers the three attempts on the same stream: had any of them written the code or
    // let Store add its integer before the refusal, the position would have moved.
    EXPECT_EQ(S.GetPosition(), 0);
}

TEST_F(ClassRegistry, ALayoutAClassHasNoOther) {
    TObjectStream S;
    FillStream(S, HexBytes("8D23 0100"));  // 9101 in a 16-bit frame
    // The lookup of 9101 succeeds, as its class is registered; what raises is the Load16 it does
    // not override, which sets this case apart from an unknown code with its error -6.
    EXPECT_THROW(std::unique_ptr<TStreamableObject>(S.ReadObject16()), EAbstractError);
}

TEST_F(ClassRegistry, FailedLoadFreesTheHalfBuiltObject) {
    // The counter is shared by the tests of the process, so it is compared with its value at the
    // start, not with 0.
    const int Live = TTestItem::Live;
    TObjectStream S;
    FillStream(S, HexBytes("8E230000 05000000"));  // 9102
    EXPECT_THROW(std::unique_ptr<TStreamableObject>(S.ReadObject()), EReadError);
    EXPECT_EQ(TTestItem::Live, Live);
}

TEST_F(ClassRegistry, CollectionInLayoutCIsFramedWith10150) {
    TObjectCollection Outer(0);
    auto* Inner = new TObjectCollection(0);
    Inner->Insert(new TTestItem(3));
    Outer.Insert(Inner);
    TObjectStream S;
    S.WriteObjectEx(&Outer);
    // 10150 is 150 plus 10000, in bytes A6 27 00 00. The inner collection is framed inside the
    // outer one in the same layout, and its item follows with 19100, key 3 and the marker, so the
    // offset applies at each level.
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes("A6270000 01000000 04000000 0A000000"
                                                  "A6270000 01000000 04000000 0A000000"
                                                  "9C4A0000 03000000 CC")
                                             .toHex(' '));
    S.SetPosition(0);
    std::unique_ptr<TStreamableObject> Back(S.ReadObjectEx());
    auto* Coll = Back->As<TObjectCollection>();
    ASSERT_EQ(Coll->Count(), 1);
    EXPECT_EQ(Keys(*Coll->At(0)->As<TObjectCollection>()), std::vector<Integer>{3});
}

}  // namespace
