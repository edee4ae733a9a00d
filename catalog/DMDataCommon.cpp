/*
 * Registers the module's catalogues and record by name, publishes the live module, and reads
 * design temperatures from its record.
 */
#include "DMDataCommon.h"

#include "components/NumericFields.h"
#include "components/Records.h"

namespace {
TDM_DataCommon* Instance = nullptr;
}  // namespace

TDM_DataCommon* DM_DataCommon() { return Instance; }

BEGIN_CLASS(TDM_DataCommon, TDataModule)
    PUBLISHED_FIELD("VarTemp", &TDM_DataCommon::VarTemp)
    PUBLISHED_FIELD("VarDim", &TDM_DataCommon::VarDim)
    PUBLISHED_FIELD("VarGlobal", &TDM_DataCommon::VarGlobal)
    PUBLISHED_FIELD("VarQpower", &TDM_DataCommon::VarQpower)
    PUBLISHED_FIELD("R_Data", &TDM_DataCommon::R_Data)
END_CLASS

TDM_DataCommon::~TDM_DataCommon() {
    // DoCreate lets the latest module take over Instance, so an older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void TDM_DataCommon::DoCreate() {
    Instance = this;
    TDataModule::DoCreate();
}

double TDM_DataCommon::DesignTemperature(bool Ground) const {
    auto* F = R_Data ? dynamic_cast<TDataIntegerField*>(R_Data->FindField(Ground ? QStringLiteral("PF_Tg") : QStringLiteral("PF_Te")))
                     : nullptr;
    // A missing record, missing field or field of another type ends as EmptyInt, hence EmptyFloat.
    const Integer V = F ? F->Value() : EmptyInt;
    return V == EmptyInt ? EmptyFloat : double(V);
}
