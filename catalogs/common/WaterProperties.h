#pragma once
// Physical properties of water as functions of its temperature t in deg C: empirical polynomials with
// one branch above 20 deg C and one at or below it (the branches do not meet exactly at 20). No range
// check and no empty-value handling. The radiator formulas use the constant WaterCp instead.

// Density in kg/m3.
double WaterDensity(double t);
// Kinematic viscosity in m2/s.
double WaterViscosity(double t);
// Specific heat in J/(kg K).
double WaterSpecificHeat(double t);
