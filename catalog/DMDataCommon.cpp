#include "DMDataCommon.h"

BEGIN_CLASS(TDM_DataCommon, TDataModule)
    PUBLISHED_FIELD("VarTemp", &TDM_DataCommon::VarTemp)
    PUBLISHED_FIELD("VarDim", &TDM_DataCommon::VarDim)
    PUBLISHED_FIELD("VarGlobal", &TDM_DataCommon::VarGlobal)
    PUBLISHED_FIELD("VarQpower", &TDM_DataCommon::VarQpower)
END_CLASS
