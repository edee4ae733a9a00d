// The expression evaluator behind every numeric input, in each of its forms.
#include "FuzzSupport.h"

#include "objects/ObjectsInit.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeObjects();
    // Set once per process, before the first input; the function below does not set it again.
    MessagesEnabled = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The length is passed because the bytes carry no terminating zero; invalid UTF-8 becomes
    // replacement characters, so no input is turned away here.
    const String Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    double F;
    Integer I;
    Word W;
    LongWord L;
    Byte B;
    // Results are ignored, since arbitrary text has no expected value to compare.
    EvaluateFloat(Text, F);
    EvaluateInt(Text, I);
    EvaluateWord(Text, W);
    EvaluateLongWord(Text, L);
    EvaluateByte(Text, B);
    EvaluateIntWithSuffix(Text, false, QLatin1Char('%'), I);
    return 0;
}
