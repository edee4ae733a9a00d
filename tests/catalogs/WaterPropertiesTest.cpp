#include "catalogs/common/WaterProperties.h"

#include <gtest/gtest.h>

namespace {

// The published table: each value must round to the figure shown (half a unit of its last digit).
TEST(WaterProperties, ReproduceThePublishedTable) {
    const double Slack = 1e-9;  // the figures themselves are not exact binary numbers
    const struct {
        double t, Rho, RhoTol, Nu, NuTol, C, CTol;
    } Cases[] = {
        {10, 999.7, 0.05, 1.3060e-6, 0.00005e-6, 4191.0, 0.05},
        {20, 998.2, 0.05, 1.0060e-6, 0.00005e-6, 4183.0, 0.05},
        {20.5, 998.584, 0.0005, 9.8311e-7, 0.00005e-7, 4178.33, 0.005},
        {50, 987.67, 0.005, 5.5944e-7, 0.00005e-7, 4177.03, 0.005},
        {80, 971.752, 0.0005, 3.5771e-7, 0.00005e-7, 4194.82, 0.005},
    };
    for (const auto& C : Cases) {
        EXPECT_NEAR(WaterDensity(C.t), C.Rho, C.RhoTol + Slack) << C.t;
        EXPECT_NEAR(WaterViscosity(C.t), C.Nu, C.NuTol + Slack * 1e-9) << C.t;
        EXPECT_NEAR(WaterSpecificHeat(C.t), C.C, C.CTol + Slack) << C.t;
    }
}

// 20 deg C belongs to the lower branch; the branches do not meet there.
TEST(WaterProperties, TwentyDegreesBelongsToTheLowerBranch) {
    EXPECT_DOUBLE_EQ(WaterDensity(20), 998.2);
    EXPECT_DOUBLE_EQ(WaterViscosity(20), 1.006e-6);
    EXPECT_DOUBLE_EQ(WaterSpecificHeat(20), 4183.0);
    const double JustAbove = 20.000000001;
    EXPECT_NEAR(WaterDensity(JustAbove), 998.728, 1e-6);
    EXPECT_NEAR(WaterViscosity(JustAbove), 0.992822e-6, 1e-15);
    EXPECT_NEAR(WaterSpecificHeat(JustAbove), 4178.514, 1e-5);
}

TEST(WaterProperties, NoRangeCheckOutsideTheUsualTemperatures) {
    EXPECT_DOUBLE_EQ(WaterDensity(0), 999.9);
    EXPECT_DOUBLE_EQ(WaterSpecificHeat(0), 4212);
    EXPECT_DOUBLE_EQ(WaterViscosity(-10), 9.15e-8 + 5.745e-7 + 1.789e-6);
    EXPECT_NEAR(WaterDensity(120), -0.0027 * 14400 - 0.1796 * 120 + 1003.4, 1e-9);
}

}  // namespace
