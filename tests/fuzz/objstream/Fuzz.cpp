// Object streams: the first byte chooses the layout (A standard, B 16-bit, C extended), the rest is the
// stream. Objects of every registered class are read; what was read is written again in its layout and
// read back.
#include "FuzzSupport.h"

#include "objects/ObjStream.h"
#include "objects/ObjectsInit.h"
#include "objects/Streamable.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeObjects();
    return 0;
}

namespace {
using TRead = TStreamableObject* (TObjectStream::*)();
using TWrite = void (TObjectStream::*)(TStreamableObject*);
const TRead Reads[3] = {&TObjectStream::ReadObject, &TObjectStream::ReadObject16, &TObjectStream::ReadObjectEx};
const TWrite Writes[3] = {&TObjectStream::WriteObject, &TObjectStream::WriteObject16, &TObjectStream::WriteObjectEx};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const int Layout = Data[0] % 3;
    TObjectStream S;
    S.Write(Data + 1, Integer(Size - 1));
    S.SetPosition(0);
    // A few objects one after the other, as a file holds them.
    for (int N = 0; N < 4 && S.GetPosition() < int64_t(Size - 1); ++N) {
        std::unique_ptr<TStreamableObject> Obj;
        try {
            Obj.reset((S.*Reads[Layout])());
        } catch (const Exception&) {
            return 0;
        }
        try {
            TObjectStream Out;
            (Out.*Writes[Layout])(Obj.get());
            Out.SetPosition(0);
            std::unique_ptr<TStreamableObject> Back((Out.*Reads[Layout])());
            TStreamableObject* Copy = nullptr;
            Obj->CopyTo(Copy);
            delete Copy;
        } catch (const Exception&) {
        }
    }
    return 0;
}
