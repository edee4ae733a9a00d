// Form text (the text form of form resources): parsed, written back as text and parsed again.
#include "FuzzSupport.h"

#include "platform/core/FormResources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    try {
        const TFormObject Object = ParseFormText(Text);
        ParseFormText(FormObjectToText(Object));
    } catch (const Exception&) {
    }
    return 0;
}
