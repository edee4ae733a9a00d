#pragma once
// The common-data module: the four variable catalogues that numeric fields name as their catalogue
// (they stay empty: nothing loads or adds variables), and the design outdoor and ground temperatures
// (R_Data: PF_Te, PF_Tg) the underfloor calculation takes for the room below.
#include "VarCat.h"

#include "platform/core/DataModule.h"

class TQVDBRecord;

class TDM_DataCommon : public TDataModule {
    DECLARE_CLASS(TDM_DataCommon, TDataModule)
public:
    explicit TDM_DataCommon(TComponent* AOwner) : TDataModule(AOwner) {}
    ~TDM_DataCommon() override;
    TVarCat* VarTemp = nullptr;
    TVarCat* VarDim = nullptr;
    TVarCat* VarGlobal = nullptr;
    TVarCat* VarQpower = nullptr;
    TQVDBRecord* R_Data = nullptr;

    // PF_Tg (Ground) or PF_Te as a float; the empty value when not set.
    double DesignTemperature(bool Ground) const;

protected:
    void DoCreate() override;
};

// The module while it exists (nil before and after).
TDM_DataCommon* DM_DataCommon();
