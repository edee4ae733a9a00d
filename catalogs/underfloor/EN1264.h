#pragma once
// Floor heating by the characteristic-curve method of EN 1264-2: the heat flux and the limit curve of
// systems of type A and C (pipes in the screed), type B (pipes under the screed, with heat-distributing
// elements) and systems with surface elements.
//
// Every operation writes one result through its output argument and returns an error code, 0 on
// success; on failure the result is EmptyFloat (LogMeanTempDiff leaves it unchanged) and the code
// names the first check that failed (FloorErrorText). Lengths in m, conductivities in W/(m K),
// resistances in m2 K/W, temperatures in deg C, heat fluxes in W/m2.
#include "platform/core/Types.h"

enum : Integer {
    feOK = 0,
    feArgument = 1,             // has a text, no operation returns it
    feLambdaE = 2,              // screed conductivity
    feCoverResistance = 3,      // RlB of the floor covering
    feSpacing = 4,              // pipe spacing T
    feScreedTooThin = 5,        // su
    feScreedRatio = 6,          // su / lambdaE
    fePipeTooSmall = 7,         // outer diameter too small
    fePipeTooLarge = 8,         // outer diameter too large
    feKWL = 9,                  // KWL of the heat-distributing element
    feElementWidth = 10,        // L outside 0..T
    feSupplyIsRoom = 11,
    feReturnIsRoom = 12,
    feSupplyIsReturn = 13,
    feTemperatures = 14,        // the set of supply, return and room temperatures
    feFactorB = 15,
    fePipeLambda = 16,
    feSheathLambda = 17,
    feWallThickness = 18,
    feSheathTooSmall = 19,
    feBNotPositive = 20,
    feAUNotPositive = 21,
    feATmTNotPositive = 22,
    feFloorNotAboveRoom = 23,   // theta F,max must be above theta i
    feStudShare = 24,           // volume share psi of attachment studs
    feStudLambda = 25,          // lambda W of the studs
};

// The Polish text of an error code ("Błąd nieznany." for an unknown one).
String FloorErrorText(Integer Code);

// Logarithmic mean temperature difference of supply ThetaV, return ThetaR and room ThetaI.
Integer LogMeanTempDiff(double ThetaV, double ThetaR, double ThetaI, double& DeltaThetaH);
// Limit factor phi = ((ThetaFMax - ThetaI) / 9)^1.1.
Integer LimitFactorPhi(double ThetaFMax, double ThetaI, double& Phi);
// Screed conductivity corrected for attachment studs of share Psi (0..0.15) and conductivity LambdaW.
Integer StudCorrectedLambda(double LambdaE, double LambdaW, double Psi, double& LambdaE1);

// Types A and C. T above 0.375 is computed at 0.375 and scaled by 0.375 / T. A sheathed pipe has
// da < dM.
Integer HeatFluxTypeAC(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE, double T,
                       double su, double da, double sR, double LambdaR, double dM, double LambdaM, double& q);
Integer LimitCurveTypeAC(double su, double LambdaE, double T, double ThetaFMax, double ThetaI,
                         double DeltaThetaH, double& qG);

// Type B with a heat-distributing element of width L, thickness sWL and conductivity LambdaWL.
Integer HeatFluxTypeB(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE, double T,
                      double su, double da, double L, double sWL, double LambdaWL, double sR, double LambdaR,
                      double dM, double LambdaM, double& q);
Integer LimitCurveTypeB(double su, double LambdaE, double sWL, double LambdaWL, double L, double da, double T,
                        double ThetaFMax, double ThetaI, double DeltaThetaH, double& qG);

// Systems with surface elements; T, da, sR, LambdaR, dM and LambdaM are not used.
Integer HeatFluxSurfaceElements(double ThetaV, double ThetaR, double ThetaI, double RLambdaB, double LambdaE,
                                double T, double su, double da, double sR, double LambdaR, double dM,
                                double LambdaM, double& q);
Integer LimitSurfaceElements(double ThetaFMax, double ThetaI, double DeltaThetaH, double& qG);

// Readings of the coefficient tables by natural splines (zero end slopes where the method asks for
// them), without range checks; they return the spline's code.
namespace EN1264Tables {
Integer aU(double T, double RLambdaB, double& Value);
Integer aD(double T, double RLambdaB, double& Value);
Integer BG_AC(double T, double SuByLambdaE, double& Value);
Integer nG_AC(double T, double SuByLambdaE, double& Value);
Integer bu(double T, double& Value);
Integer aInf(double T, double& Value);
Integer aK(double T, double& Value);
Integer aWL2D(double T, double KWL, double& Value);           // 0.5 <= KWL <= 1
Integer aWL3D(double T, double da, double KWL, double& Value); // KWL < 0.5
Integer BG_B(double KWL, double T, double& Value);
Integer nG_B(double KWL, double T, double& Value);
}  // namespace EN1264Tables
