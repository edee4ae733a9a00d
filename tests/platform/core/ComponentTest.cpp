#include "CoreTestClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace CoreTest;

namespace {
// Records what it hears and what it sees while going away.
class TWatcher : public TComponent {
    DECLARE_CLASS(TWatcher, TComponent)
public:
    explicit TWatcher(TComponent* Owner, const char* AName = nullptr) : TComponent(Owner) {
        if (AName) SetName(QString::fromLatin1(AName));
    }
    ~TWatcher() override { Log().push_back(QStringLiteral("free ") + Name()); }
    TComponent* Watched = nullptr;
    bool SawDestroying = false;
    void BeforeDestruction() override {
        inherited::BeforeDestruction();
        SawDestroying = IsDestroying();
    }

protected:
    void Notification(TComponent* C, TOperation Op) override {
        inherited::Notification(C, Op);
        if (Op == opRemove) {
            // The whole object is still there: its class can be asked.
            Log().push_back(Name() + QStringLiteral(" hears ") + C->Name() + QStringLiteral(" is a ") + C->ClassName());
            if (C == Watched) Watched = nullptr;
        } else {
            Log().push_back(Name() + QStringLiteral(" hears an arrival"));
        }
    }
};
IMPLEMENT_CLASS(TWatcher, TComponent)

class Components : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
};

TEST_F(Components, OwnerFreesItsComponentsLastCreatedFirst) {
    auto* Owner = new TWatcher(nullptr, "Owner");
    new TWatcher(Owner, "A");
    auto* B = new TWatcher(Owner, "B");
    new TWatcher(B, "B1");  // owned by B: goes with B
    new TWatcher(Owner, "C");
    EXPECT_EQ(Owner->ComponentCount(), 3);
    EXPECT_EQ(B->ComponentIndex(), 1);
    Log().clear();
    FreeObject(Owner);
    const std::vector<String> Frees = [] {
        std::vector<String> F;
        for (const String& S : Log())
            if (S.startsWith(QLatin1String("free "))) F.push_back(S);
        return F;
    }();
    // Each destructor's own code runs before its components go, as the class library's Destroy does
    // before calling the inherited one.
    EXPECT_EQ(Frees, (std::vector<String>{QStringLiteral("free Owner"), QStringLiteral("free C"), QStringLiteral("free B"),
                                          QStringLiteral("free B1"), QStringLiteral("free A")}));
}

TEST_F(Components, FreeNotificationClearsReferencesBothWays) {
    auto* A = new TWatcher(nullptr, "A");
    auto* B = new TWatcher(nullptr, "B");
    auto* C = new TWatcher(nullptr, "C");
    A->Watched = B;
    B->FreeNotification(A);
    C->Watched = B;
    B->FreeNotification(C);
    B->FreeNotification(C);  // asked twice, told once
    FreeObject(B);
    EXPECT_EQ(A->Watched, nullptr);
    EXPECT_EQ(C->Watched, nullptr);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), QStringLiteral("C hears B is a TWatcher")), 1);

    // The request is mutual: the watcher going first leaves nothing dangling behind.
    auto* D = new TWatcher(nullptr, "D");
    D->FreeNotification(A);
    FreeObject(A);
    Log().clear();
    FreeObject(D);
    EXPECT_EQ(Log(), std::vector<String>{QStringLiteral("free D")});

    // RemoveFreeNotification stops it.
    auto* E = new TWatcher(nullptr, "E");
    E->FreeNotification(C);
    E->RemoveFreeNotification(C);
    Log().clear();
    FreeObject(E);
    EXPECT_EQ(Log(), std::vector<String>{QStringLiteral("free E")});
    FreeObject(C);
}

TEST_F(Components, OwnerPassesRemovalsToTheOtherComponents) {
    TWatcher Owner(nullptr, "Owner");
    auto* A = new TWatcher(&Owner, "A");
    auto* B = new TWatcher(&Owner, "B");
    A->Watched = B;
    Log().clear();
    FreeObject(B);
    EXPECT_EQ(A->Watched, nullptr);
    const auto Heard = [](const char* Line) {
        return std::find(Log().begin(), Log().end(), QString::fromLatin1(Line)) != Log().end();
    };
    EXPECT_TRUE(Heard("Owner hears B is a TWatcher"));
    EXPECT_TRUE(Heard("A hears B is a TWatcher"));
    EXPECT_EQ(Owner.ComponentCount(), 1);

    // While the owner goes, every component is marked as destroying before any is freed.
    auto* C = new TWatcher(&Owner, "C");
    Owner.Destroying();
    EXPECT_TRUE(A->IsDestroying());
    EXPECT_TRUE(C->IsDestroying());
}

TEST_F(Components, ArrivalsReachTheNewOwnerOnly) {
    TWatcher Owner(nullptr, "Owner");
    TWatcher Other(nullptr, "Other");
    new TWatcher(&Owner, "A");
    auto* B = new TWatcher(&Owner, "B");
    const auto Arrivals = [] {
        std::vector<String> A;
        for (const String& S : Log())
            if (S.endsWith(QLatin1String("an arrival"))) A.push_back(S);
        Log().clear();
        return A;
    };
    Log().clear();
    new TWatcher(&Owner, "C");
    EXPECT_EQ(Arrivals(), std::vector<String>{QStringLiteral("Owner hears an arrival")});
    // Moved to another owner: the new one hears it, its old companions do not (they hear it leave).
    Other.InsertComponent(B);
    EXPECT_EQ(Arrivals(), std::vector<String>{QStringLiteral("Other hears an arrival")});
}

TEST_F(Components, PlainDeleteStillNotifies) {
    TWatcher Owner(nullptr, "Owner");
    auto* A = new TWatcher(&Owner, "A");
    auto* B = new TWatcher(&Owner, "B");
    A->Watched = B;
    delete B;  // not FreeObject: the notifications come from TComponent's destructor
    EXPECT_EQ(A->Watched, nullptr);
    EXPECT_EQ(Owner.ComponentCount(), 1);
}

TEST_F(Components, NamesAreIdentifiersUniqueWithinTheOwner) {
    TComponent Owner(nullptr);
    auto* A = new TComponent(&Owner);
    auto* B = new TComponent(&Owner);
    A->SetName(QStringLiteral("Edit_1"));
    for (const char* Bad : {"1Edit", "Edit 1", "Edit-1", "Zażółć", "Edit."}) {
        SCOPED_TRACE(Bad);
        EXPECT_THROW(B->SetName(QString::fromUtf8(Bad)), EComponentError);
    }
    EXPECT_THROW(B->SetName(QStringLiteral("EDIT_1")), EComponentError);
    EXPECT_TRUE(B->Name().isEmpty());
    B->SetName(QStringLiteral("_Edit2"));
    A->SetName(QStringLiteral("EDIT_1"));  // the same component may change the case of its name
    EXPECT_EQ(Owner.FindComponent(QStringLiteral("edit_1")), A);
    EXPECT_EQ(Owner.FindComponent(QStringLiteral("_EDIT2")), B);
    EXPECT_EQ(Owner.FindComponent(QString()), nullptr);
    B->SetName(QString());  // unnamed components do not collide
    A->SetName(QString());
    EXPECT_EQ(Owner.FindComponent(QString()), nullptr);
    EXPECT_THROW(Owner.Components(2), EListError);

    // A named component joining an owner that has the name already is refused.
    TComponent Other(nullptr);
    auto* C = new TComponent(&Other);
    C->SetName(QStringLiteral("Same"));
    auto* D = new TComponent(&Owner);
    D->SetName(QStringLiteral("Same"));
    EXPECT_THROW(Owner.InsertComponent(C), EComponentError);
    EXPECT_EQ(C->Owner(), nullptr);
    Other.InsertComponent(C);
    EXPECT_EQ(C->Owner(), &Other);
}

// Identifier characters at the edges of their ranges, and characters beyond ASCII whose low byte is one.
TEST(ComponentNames, IdentifiersAreAsciiLettersDigitsAndUnderscores) {
    struct TCase {
        const char16_t* Text;
        bool Valid;
    };
    const TCase Cases[] = {
        {u"a", true},      {u"_", true},       {u"A0", true},      {u"z9_Z", true},   {u"_0", true},
        {u"", false},      {u"0a", false},     {u"9", false},      {u"@a", false},    {u"[a", false},
        {u"`a", false},    {u"{a", false},     {u"a/", false},     {u"a:", false},    {u"a@", false},
        {u"a[", false},    {u"a`", false},     {u"a{", false},     {u"a b", false},   {u"\u0141", false},
        {u"a\u0161", false}, {u"a\u0130", false}, {u"\u00C0", false}, {u"a\x7F", false},
    };
    for (const TCase& C : Cases) {
        const String Text = QString::fromUtf16(C.Text);
        SCOPED_TRACE(Text.toStdString());
        EXPECT_EQ(IsValidIdent(Text), C.Valid);
        TComponent Owner(nullptr);
        auto* A = new TComponent(&Owner);
        if (C.Valid || Text.isEmpty()) {
            EXPECT_NO_THROW(A->SetName(Text));
        } else {
            EXPECT_THROW(A->SetName(Text), EComponentError);
        }
    }
}

// Owners of many components find names through an index: the same rules hold below, at and above the
// count where it starts, through renames, removals and frees.
TEST_F(Components, NameLookupKeepsItsRulesForOwnersOfManyComponents) {
    for (int Count : {15, 16, 17, 300}) {
        SCOPED_TRACE(Count);
        TComponent Owner(nullptr);
        std::vector<TComponent*> C;
        for (int I = 0; I < Count; ++I) {
            C.push_back(new TComponent(&Owner));
            if (I != 1) C.back()->SetName(QStringLiteral("Comp%1").arg(I));  // one left unnamed
        }
        const int Last = Count - 1;
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("COMP%1").arg(Last)), C[Last]);
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("comp0")), C[0]);
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Comp1")), nullptr);
        EXPECT_THROW(C[1]->SetName(QStringLiteral("comp%1").arg(Last)), EComponentError);
        // A rename frees the old name and takes the new one.
        C[2]->SetName(QStringLiteral("Renamed"));
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Comp2")), nullptr);
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("renamed")), C[2]);
        C[1]->SetName(QStringLiteral("Comp2"));
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Comp2")), C[1]);
        C[2]->SetName(QStringLiteral("RENAMED"));  // its own name in another case
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Renamed")), C[2]);
        // Removed or freed, a component is no longer found, and its name is free for another.
        Owner.RemoveComponent(C[0]);
        std::unique_ptr<TComponent, TFreeObject> Gone(C[0]);
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Comp0")), nullptr);
        FreeObject(C[Last]);
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("Comp%1").arg(Last)), nullptr);
        auto* Again = new TComponent(&Owner);
        Again->SetName(QStringLiteral("Comp0"));
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("comp0")), Again);
        // A named component joining is checked against the names already there.
        auto* Joiner = new TComponent(nullptr);
        std::unique_ptr<TComponent, TFreeObject> Own(Joiner);
        Joiner->SetName(QStringLiteral("Renamed"));
        EXPECT_THROW(Owner.InsertComponent(Joiner), EComponentError);
        Joiner->SetName(QStringLiteral("Joined"));
        Owner.InsertComponent(Own.release());
        EXPECT_EQ(Owner.FindComponent(QStringLiteral("JOINED")), Joiner);
    }
}

// Names leaving the index (renames, frees) in a scrambled order, around the counts where it grows:
// every name still there is found after each step, and none that left.
TEST_F(Components, NameIndexFindsEveryNameThroughRenamesAndFrees) {
    for (int Count : {48, 49, 97, 300}) {
        SCOPED_TRACE(Count);
        TComponent Owner(nullptr);
        std::vector<TComponent*> C;
        std::vector<QString> Names;
        for (int I = 0; I < Count; ++I) {
            C.push_back(new TComponent(&Owner));
            Names.push_back(QStringLiteral("N%1").arg(I));
            C.back()->SetName(Names.back());
        }
        const auto Check = [&] {
            for (int I = 0; I < Count; ++I) {
                if (!C[I]) continue;
                ASSERT_EQ(Owner.FindComponent(Names[I].toLower()), C[I]) << Names[I].toStdString();
            }
        };
        uint32_t Seed = 7;
        for (int Step = 0; Step < Count; ++Step) {
            Seed = Seed * 1103515245u + 12345u;
            const int I = int((Seed >> 8) % uint32_t(Count));
            if (!C[I]) continue;
            const QString Old = Names[I];
            if (Step % 3 == 0) {
                FreeObject(C[I]);
                C[I] = nullptr;
            } else {
                Names[I] = QStringLiteral("R%1_%2").arg(I).arg(Step);
                C[I]->SetName(Names[I]);
            }
            EXPECT_EQ(Owner.FindComponent(Old), nullptr);
            Check();
        }
    }
}

TEST_F(Components, InsertAndRemoveMoveOwnership) {
    TComponent First(nullptr), Second(nullptr);
    auto* C = new TComponent(&First);
    Second.InsertComponent(C);
    EXPECT_EQ(C->Owner(), &Second);
    EXPECT_EQ(First.ComponentCount(), 0);
    Second.RemoveComponent(C);
    EXPECT_EQ(C->Owner(), nullptr);
    EXPECT_EQ(Second.ComponentCount(), 0);
    std::unique_ptr<TComponent, TFreeObject> Own(C);
    First.SetDesigning(true);
    First.InsertComponent(Own.release());
    EXPECT_TRUE(First.Components(0)->IsDesigning());
    EXPECT_EQ(GetPropValue(&First, QStringLiteral("Tag")), TValue(0));
    SetPropValue(First.Components(0), QStringLiteral("name"), TValue(QStringLiteral("Named")));
    EXPECT_EQ(First.Components(0)->Name(), QStringLiteral("Named"));
    EXPECT_EQ(First.Components(0)->GetNamePath(), QStringLiteral("Named"));
}

TEST_F(Components, CollectionsOwnTheirItems) {
    struct TCounting : TOwnedCollection {
        using TOwnedCollection::TOwnedCollection;
        int Updates = 0;
        std::vector<TCollectionNotification> Notes;
        void Update(TCollectionItem*) override { ++Updates; }
        void Notify(TCollectionItem*, TCollectionNotification A) override { Notes.push_back(A); }
    };
    TGadget Owner(nullptr);
    Owner.SetName(QStringLiteral("Grid"));
    TCounting C(&Owner, TGadgetColumn::StaticClass());
    C.SetPropName(QStringLiteral("Columns"));
    auto* A = static_cast<TGadgetColumn*>(C.Add());
    auto* B = static_cast<TGadgetColumn*>(C.Add());
    auto* X = static_cast<TGadgetColumn*>(C.Insert(0));
    EXPECT_EQ(C.Count(), 3);
    EXPECT_EQ(X->Index(), 0);
    EXPECT_EQ(B->ID(), 1);
    EXPECT_EQ(C.FindItemID(1), B);
    EXPECT_EQ(B->GetNamePath(), QStringLiteral("Grid.Columns[2]"));
    EXPECT_THROW(C.Items(3), EListError);

    C.Updates = 0;
    C.BeginUpdate();
    A->Caption = QStringLiteral("a");
    C.Delete(0);
    FreeObject(B);  // an item freed on its own leaves the collection
    C.EndUpdate();
    EXPECT_EQ(C.Updates, 1);
    EXPECT_EQ(C.Count(), 1);
    EXPECT_EQ(C.Items(0), A);

    TCounting Copy(&Owner, TGadgetColumn::StaticClass());
    Copy.Add();
    Copy.Assign(&C);
    ASSERT_EQ(Copy.Count(), 1);
    EXPECT_EQ(static_cast<TGadgetColumn*>(Copy.Items(0))->Caption, QStringLiteral("a"));
    EXPECT_NE(Copy.Items(0), A);
    TGadgetFont Font;
    EXPECT_THROW(Copy.Assign(&Font), EConvertError);
    EXPECT_THROW(TCollection{TGadget::StaticClass()}, EInvalidCast);
    try {
        Font.Assign(&Copy);
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot assign a TOwnedCollection to a TGadgetFont"));
    }
}
// The memory of freed components is kept per thread for the next ones: components of every size
// (beyond the kept sizes too), freed on the thread that made them, on another one after that thread
// has ended, or by a constructor that throws, all come and go whole.
TEST(ComponentMemory, BlocksComeBackWhereverAComponentEnds) {
    struct TLarge : TComponent {
        using TComponent::TComponent;
        char Pad[5000] = {};
    };
    struct TMedium : TComponent {
        explicit TMedium(TComponent* Owner, char Mark) : TComponent(Owner) { std::memset(Pad, Mark, sizeof Pad); }
        bool Intact(char Mark) const {
            return std::all_of(std::begin(Pad), std::end(Pad), [Mark](char C) { return C == Mark; });
        }
        char Pad[1500 + 7];
    };
    struct TFailing : TComponent {
        explicit TFailing(TComponent* Owner) : TComponent(Owner) { throw std::runtime_error("no"); }
    };
    std::vector<TComponent*> FromWorker;
    std::thread Worker([&] {
        for (int I = 0; I < 64; ++I) {
            TComponent* C = I % 4 == 3 ? new TLarge(nullptr) : new TComponent(nullptr);
            if (I % 2)
                delete C;
            else
                FromWorker.push_back(C);
        }
    });
    Worker.join();
    auto Owner = std::make_unique<TComponent>(nullptr);
    for (TComponent* C : FromWorker) {
        C->SetTag(7);
        Owner->InsertComponent(C);
    }
    EXPECT_THROW(new TFailing(Owner.get()), std::runtime_error);
    EXPECT_EQ(Owner->ComponentCount(), int(FromWorker.size()));
    for (int Round = 0; Round < 3; ++Round) {
        // Blocks of three sizes, each written whole: no two may overlap.
        std::vector<TComponent*> Made;
        std::vector<TMedium*> Medium;
        for (int I = 0; I < 60; ++I) {
            if (I % 3 == 0)
                Medium.push_back(new TMedium(Owner.get(), char('a' + I % 26)));
            else
                Made.push_back(I % 3 == 1 ? new TComponent(Owner.get()) : new TLarge(Owner.get()));
        }
        for (TComponent* C : Made) EXPECT_EQ(C->Tag(), 0);  // a reused block is a new component
        for (std::size_t I = 0; I < Medium.size(); ++I) EXPECT_TRUE(Medium[I]->Intact(char('a' + (I * 3) % 26)));
        for (TComponent* C : Made) delete C;
        for (TMedium* M : Medium) delete M;
    }
    EXPECT_EQ(Owner->ComponentCount(), int(FromWorker.size()));
    for (int I = 0; I < Owner->ComponentCount(); ++I) EXPECT_EQ(Owner->Components(I)->Tag(), 7);
}
}  // namespace
