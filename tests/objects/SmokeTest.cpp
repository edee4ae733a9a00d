/*
 * Checks that the platform and objects modules have both started.
 */
#include "platform/core/Modules.h"

#include <gtest/gtest.h>

TEST(ObjectLibrary, StartsOnce) {
    EXPECT_TRUE(ModuleStarted("platform"));
    EXPECT_TRUE(ModuleStarted("objects"));
}
