/*
 * Exercises the run-time class model and the run-once guard. Small classes are declared in unnamed
 * namespaces, and the tests reach them through the TClass that StaticClass() gives: asking about
 * descent, creating objects from it and registering it to be found by name. The factory pointers
 * held in a TClass decide which kind of creation works for it. The last test stands apart and
 * drives TOnce from several threads.
 */
#include "platform/core/Object.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/List.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
class TAnimal : public TObject {
    DECLARE_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
    DECLARE_CLASS(TDog, TAnimal)
};
IMPLEMENT_CLASS(TAnimal, TObject)
IMPLEMENT_CLASS(TDog, TAnimal)
}  // namespace

TEST(ClassModel, MetaclassChainAndVirtualConstructor) {
    TDog Dog;
    EXPECT_EQ(Dog.ClassName(), "TDog");
    EXPECT_EQ(Dog.ClassParent(), TAnimal::StaticClass());
    EXPECT_TRUE(Dog.InheritsFrom(TObject::StaticClass()));
    EXPECT_FALSE(TAnimal::StaticClass()->InheritsFrom(TDog::StaticClass()));

    // NewInstance gives a plain TObject pointer that the caller has to free, hence the unique_ptr.
    // Is and As go by the class the object was made from, not by the pointer's static type.
    std::unique_ptr<TObject> Made(TDog::StaticClass()->NewInstance());
    EXPECT_TRUE(Made->Is<TDog>());
    EXPECT_NO_THROW(Made->As<TAnimal>());

    TAnimal Animal;
    EXPECT_THROW(Animal.As<TDog>(), EInvalidCast);
    // Creating an object through the class did not enter it in the registry: the name stays
    // unknown until RegisterClass. GetClass answers an unknown name with nullptr, where FindClass
    // raises.
    EXPECT_EQ(GetClass("TDog"), nullptr);
    RegisterClass(TDog::StaticClass());
    EXPECT_EQ(FindClass("tdog"), TDog::StaticClass());
    UnRegisterClass(TDog::StaticClass());
    EXPECT_THROW(FindClass("TDog"), EClassNotFound);
}

namespace {
// Constructors taking what a pointer converts to (a bool, a base class pointer) beside the real Owner
// and collection constructors: only the real ones are virtual constructors.
class TOwnedPart : public TComponent {
    DECLARE_CLASS(TOwnedPart, TComponent)
public:
    using TComponent::TComponent;
};
class TSwitchPart : public TComponent {
    DECLARE_CLASS(TSwitchPart, TComponent)
public:
    explicit TSwitchPart(bool AOn) : TComponent(nullptr), On(AOn) {}
    bool On;
};
class TLink : public TObject {
    DECLARE_CLASS(TLink, TObject)
public:
    explicit TLink(TObject* ATarget) : Target(ATarget) {}
    TObject* Target;
};
class TPlainItem : public TCollectionItem {
    DECLARE_CLASS(TPlainItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
};
class TFlagItem : public TCollectionItem {
    DECLARE_CLASS(TFlagItem, TCollectionItem)
public:
    explicit TFlagItem(bool) : TCollectionItem(nullptr) {}
};
IMPLEMENT_CLASS(TOwnedPart, TComponent)
IMPLEMENT_CLASS(TSwitchPart, TComponent)
IMPLEMENT_CLASS(TLink, TObject)
IMPLEMENT_CLASS(TPlainItem, TCollectionItem)
IMPLEMENT_CLASS(TFlagItem, TCollectionItem)
}  // namespace

TEST(ClassModel, VirtualConstructorsOnlyFromRealOwnerAndCollectionParameters) {
    struct TCase {
        TClass Class;
        bool Owner, Item, Plain;
    };
    const TCase Cases[] = {
        {TOwnedPart::StaticClass(), true, false, false},
        {TSwitchPart::StaticClass(), false, false, false},
        {TLink::StaticClass(), false, false, false},
        {TPlainItem::StaticClass(), false, true, false},
        {TFlagItem::StaticClass(), false, false, false},
        {TObjectList::StaticClass(), false, false, true},
        {TStringList::StaticClass(), false, false, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Class->ClassName().toStdString());
        // Comparing presence with the flag checks absence too: TLink must have none of the three
        // factories, TPlainItem only the collection item one.
        EXPECT_EQ(C.Class->ComponentFactory != nullptr, C.Owner);
        EXPECT_EQ(C.Class->CollectionItemFactory != nullptr, C.Item);
        EXPECT_EQ(C.Class->Factory != nullptr, C.Plain);
    }

    // Created by class, the Owner owns the new component; a bool is no Owner.
    TComponent Owner(nullptr);
    TComponent* Part = TOwnedPart::StaticClass()->NewComponent(&Owner);
    EXPECT_EQ(Part->Owner(), &Owner);
    EXPECT_EQ(Owner.ComponentCount(), 1);
    // Without a component factory the call raises before Owner gains anything, so the count stays
    // at 1.
    EXPECT_THROW(TSwitchPart::StaticClass()->NewComponent(&Owner), EAbstractError);
    EXPECT_EQ(Owner.ComponentCount(), 1);

    std::unique_ptr<TObject> List(TObjectList::StaticClass()->NewInstance());
    EXPECT_TRUE(static_cast<TObjectList*>(List.get())->OwnsObjects());
}


// Once: many threads asking at once run the function once and all see its work done; a function that
// throws leaves the work to the next caller.
TEST(Once, RunsOnceForManyThreadsAndAgainAfterAThrow) {
    TOnce Once;
    std::atomic<int> Runs{0};
    int Value = 0;
    std::vector<std::thread> Threads;
    std::vector<int> Seen(8, -1);
    for (int I = 0; I < 8; ++I)
        Threads.emplace_back([&, I] {
            Once.Call([&] {
                ++Runs;
                // The pause keeps the first run going while other threads arrive, so that they
                // meet a run in progress and not just a finished one.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                Value = 42;
            });
            // Value is a plain int read without a lock, which relies on Call returning only after
            // the run has finished and its write is visible. Each thread fills its own element of
            // Seen.
            Seen[std::size_t(I)] = Value;
        });
    for (std::thread& T : Threads) T.join();
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(Once.Done());
    EXPECT_EQ(Seen, std::vector<int>(8, 42));

    TOnce Failing;
    EXPECT_THROW(Failing.Call([] { throw std::runtime_error("first"); }), std::runtime_error);
    EXPECT_FALSE(Failing.Done());
    int Second = 0;
    // The throw left Done() false, so this call runs its function and the next one is skipped:
    // Second ends at 1.
    Failing.Call([&] { ++Second; });
    Failing.Call([&] { ++Second; });
    EXPECT_EQ(Second, 1);
    EXPECT_TRUE(Failing.Done());
}
