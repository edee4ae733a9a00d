#pragma once
// Helpers of the pipe tests: the valve tests' byte helpers and a small pipe item.
#include "../valves/ValveTestSupport.h"

#include "catalogs/pipes/CatInsul.h"
#include "catalogs/pipes/CatPipes.h"

// Doubles and Real48 values the fixtures use.
#define D_1 "000000000000f03f"
#define D_1_1 "9a9999999999f13f"
#define D_0_016 "fca9f1d24d62903f"
#define D_0_012 "fa7e6abc7493883f"
#define D_7E_6 "b75f3e59315cdd3e"
#define R_1 "810000000000"
#define R_1_1 "81cdcccccc0c"
#define R_0_016 "7b8d976e1203"
#define R_0_012 "7a54e3a59b44"
#define R_7E_6 "6ff3c98ae16a"

// A plastic pipe "R" with one row 16x2 (Dnom 10), k 7e-6 m, Ro 940, BetaConn 1.1.
inline std::unique_ptr<TCatPipeItem> SmallPipe() {
    auto P = std::make_unique<TCatPipeItem>();
    P->SetTyp(PipeTypPlastic);
    P->SetSymbol("R");
    P->SetFamily("F");
    P->TRmax = 70;
    P->PRmax = 1.0;
    P->k = 7e-6;
    P->Ro = 940;
    P->BetaConn = 1.1;
    P->PipeFlags = ppCHInst | ppFloorInst;
    P->DnSet = 1;
    auto* Row = new TPipeDnItem;
    Row->SetSymbol("16x2");
    Row->DngInd = 0;
    Row->Dnom = 10;
    Row->Dout = 0.016;
    Row->Dins = 0.012;
    Row->Flags = pdNeedOrder | pdNotRecommend;
    P->InsertDnRow(0, Row);
    P->SetConnSystem(0, 0, "P");
    return P;
}

// A pipe of one row per (Dnom, Dout, Dins) of the given type.
inline std::unique_ptr<TCatPipeItem> PipeOfRows(Integer Typ, std::initializer_list<std::tuple<Integer, double, double>> Rows) {
    auto P = std::make_unique<TCatPipeItem>();
    P->SetTyp(Typ);
    P->SetSymbol("P");
    P->k = 7e-6;
    P->BetaConn = 1.1;
    P->Ro = 940;
    for (const auto& [Dnom, Dout, Dins] : Rows) {
        auto* Row = new TPipeDnItem;
        Row->Dnom = Dnom;
        Row->Dout = Dout;
        Row->Dins = Dins;
        P->InsertDnRow(P->DnCount(), Row);
    }
    return P;
}
