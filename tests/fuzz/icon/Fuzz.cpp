// Icon files: read (the image nearest the system icon size), written again and read back.
#include "FuzzSupport.h"

#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    try {
        TIcon Icon;
        Icon.LoadFromBytes(FuzzBytes(Data, Size));
        TIcon Back;
        Back.LoadFromBytes(Icon.SaveToBytes());
    } catch (const Exception&) {
    }
    return 0;
}
