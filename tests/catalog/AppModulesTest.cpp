// The application modules: actions, system settings and the shared popup menus.
#include "catalog/DMActions.h"
#include "catalog/DMBarPopUpMenus.h"
#include "catalog/DMSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppModules : public testing::Test {
protected:
    void SetUp() override {
        Actions.reset(Create<TDM_Actions>(nullptr));
        System.reset(Create<TDM_System>(nullptr));
        Menus.reset(Create<TDM_BarPopUpMenus>(nullptr));
    }
    void TearDown() override {
        Menus.reset();
        System.reset();
        Actions.reset();
    }
    std::unique_ptr<TDM_Actions, TFreeObject> Actions;
    std::unique_ptr<TDM_System, TFreeObject> System;
    std::unique_ptr<TDM_BarPopUpMenus, TFreeObject> Menus;
};

}  // namespace

TEST_F(AppModules, ModulesLoadTheirResources) {
    EXPECT_EQ(DM_Actions(), Actions.get());
    EXPECT_EQ(Actions->ActionList->ActionCount(), 89);
    EXPECT_EQ(Actions->ImageList->Count(), 271);
    EXPECT_EQ(System->LUp_Units->GetCount(), 12);
    EXPECT_EQ(Menus->PMC_Tab->Items()->Count(), 22);
}
