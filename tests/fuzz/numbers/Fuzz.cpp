// Number parsing: integers and floating-point texts with either decimal separator; a value read is
// written again (also in a column) and read back.
#include "FuzzSupport.h"

#include "objects/ObjectsInit.h"
#include "objects/tools/Tools.h"
#include "platform/core/SysUtils.h"
#include "platform/system/ConfigFiles.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeObjects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    const int Width = Data[0] % 70;
    const int Decimals = int(Data[1] % 45) - 5;
    const String Text = QString::fromUtf8(reinterpret_cast<const char*>(Data + 2), qsizetype(Size - 2));
    Integer I;
    Int64 L;
    int32_t S;
    TryStrToInt(Text, I);
    TryStrToInt64(Text, L);
    ParseSettingsInteger(Text, S);
    for (QChar Separator : {QChar(u'.'), QChar(u',')}) {
        TFormatSettings Settings;
        Settings.DecimalSeparator = Separator;
        double V;
        if (!TryStrToFloat(Text, V, Settings)) continue;
        FUZZ_CHECK(std::isfinite(V));
        // Written again (15 digits, and in a column of the input's width and decimals) and read back.
        double Back;
        TryStrToFloat(FloatToStr(V, Settings), Back, Settings);
        FloatToStrWD(Width, Decimals, V);
    }
    return 0;
}
