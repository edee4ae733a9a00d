#pragma once
// The common-data module: the four variable catalogues that numeric fields name as their catalogue
// (they stay empty: nothing loads or adds variables).
#include "VarCat.h"

#include "platform/core/DataModule.h"

class TDM_DataCommon : public TDataModule {
    DECLARE_CLASS(TDM_DataCommon, TDataModule)
public:
    explicit TDM_DataCommon(TComponent* AOwner) : TDataModule(AOwner) {}
    TVarCat* VarTemp = nullptr;
    TVarCat* VarDim = nullptr;
    TVarCat* VarGlobal = nullptr;
    TVarCat* VarQpower = nullptr;
};
