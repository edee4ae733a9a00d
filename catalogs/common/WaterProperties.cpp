/*
 * Computes each property directly from t, without shared state.
 */
#include "WaterProperties.h"

// At t = 20 the lower branch applies: -2.6 + 0.9 + 999.9 = 998.2.
double WaterDensity(double t) {
    if (t > 20) return -0.0027 * t * t - 0.1796 * t + 1003.4;
    return -0.0065 * t * t + 0.045 * t + 999.9;
}

double WaterViscosity(double t) {
    if (t > 20) return -6.78e-13 * t * t * t + 2.3039e-10 * t * t - 2.7929e-8 * t + 1.46467e-6;
    return 9.15e-10 * t * t - 5.745e-8 * t + 1.789e-6;
}

double WaterSpecificHeat(double t) {
    if (t > 20) return 0.0107 * t * t - 0.7983 * t + 4190.2;
    return 0.065 * t * t - 2.75 * t + 4212;
}
