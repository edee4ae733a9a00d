#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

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

    std::unique_ptr<TObject> Made(TDog::StaticClass()->NewInstance());
    EXPECT_TRUE(Made->Is<TDog>());
    EXPECT_NO_THROW(Made->As<TAnimal>());

    TAnimal Animal;
    EXPECT_THROW(Animal.As<TDog>(), EInvalidCast);
    EXPECT_EQ(GetClass("TDog"), nullptr);
    RegisterClass(TDog::StaticClass());
    EXPECT_EQ(FindClass("tdog"), TDog::StaticClass());
    UnRegisterClass(TDog::StaticClass());
    EXPECT_THROW(FindClass("TDog"), EClassNotFound);
}
