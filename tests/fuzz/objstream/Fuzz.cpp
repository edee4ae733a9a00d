// Object streams: the first byte chooses the layout (A standard, B 16-bit, C extended), the rest is the
// stream. Objects of every registered class are read, from memory and from a file (which must give the
// same); what was read is written again in its layout and read back.
#include "FuzzSupport.h"

#include "objects/ObjStream.h"
#include "objects/ObjectsInit.h"
#include "objects/Streamable.h"

#include <QFile>

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeObjects();
    return 0;
}

namespace {
TStreamableObject* ReadIn(int Layout, TObjectStream& S) {
    switch (Layout) {
    case 0: return S.ReadObject();
    case 1: return S.ReadObject16();
    default: return S.ReadObjectEx();
    }
}

void WriteIn(int Layout, TObjectStream& S, TStreamableObject* Obj) {
    switch (Layout) {
    case 0: S.WriteObject(Obj); break;
    case 1: S.WriteObject16(Obj); break;
    default: S.WriteObjectEx(Obj); break;
    }
}

// What reading a few objects one after the other (as a file holds them) gives: the position after each
// and the error that ended it, if any.
struct TOutcome {
    std::vector<int64_t> Positions;
    String Error;
    bool operator==(const TOutcome&) const = default;
};

TOutcome ReadObjects(TObjectStream& S, int Layout, int64_t Size,
                     std::vector<std::unique_ptr<TStreamableObject>>* Objects) {
    TOutcome Result;
    for (int N = 0; N < 4 && S.GetPosition() < Size; ++N) {
        try {
            std::unique_ptr<TStreamableObject> Obj(ReadIn(Layout, S));
            if (Objects) Objects->push_back(std::move(Obj));
        } catch (const Exception& E) {
            Result.Error = E.Message();
            Result.Positions.push_back(S.GetPosition());
            break;
        }
        Result.Positions.push_back(S.GetPosition());
    }
    return Result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const int Layout = Data[0] % 3;
    const int64_t Length = int64_t(Size - 1);
    TObjectStream S;
    S.Write(Data + 1, Integer(Length));
    S.SetPosition(0);
    std::vector<std::unique_ptr<TStreamableObject>> Objects;
    const TOutcome FromMemory = ReadObjects(S, Layout, Length, &Objects);

    // The same bytes from a file (read ahead in blocks) give the same objects, positions and errors.
    const String Name = FuzzFolder() + QStringLiteral("/objects.dat");
    QFile F(Name);
    if (F.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        F.write(reinterpret_cast<const char*>(Data + 1), Length);
        F.close();
        TObjectStream File(Name, smRead);
        FUZZ_CHECK(ReadObjects(File, Layout, Length, nullptr) == FromMemory);
    }

    for (const auto& Obj : Objects) {
        try {
            TObjectStream Out;
            WriteIn(Layout, Out, Obj.get());
            Out.SetPosition(0);
            std::unique_ptr<TStreamableObject> Back(ReadIn(Layout, Out));
            TStreamableObject* Copy = nullptr;
            Obj->CopyTo(Copy);
            delete Copy;
        } catch (const Exception&) {
        }
    }
    return 0;
}
