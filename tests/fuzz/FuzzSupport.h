#pragma once
// Shared by the fuzz targets (one folder per target below tests/fuzz, see docs/fuzzing.md).
//
// A target defines the libFuzzer entry points:
//     extern "C" int LLVMFuzzerInitialize(int*, char***) { FuzzStartUp(); ...; return 0; }
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) { ...; return 0; }
// The same file is built twice: with clang's libFuzzer by scripts/fuzz, and with FuzzReplay.cpp into a
// test that feeds it every file of its corpus (the seeds and every input that once failed).
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Once per process: a Qt application on the offscreen platform, private configuration and registry
// folders, the platform's start-up, message boxes off.
void FuzzStartUp();

// The end of the process's run (modules finalised, the application freed): called by the replay driver,
// so that the leak check sees only what the inputs left behind.
void FuzzShutDown();

// A folder of the process's own for files a target writes (removed at exit).
String FuzzFolder();

inline QByteArray FuzzBytes(const uint8_t* Data, size_t Size) {
    return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

// Stops the run with a finding when a property the target checks does not hold.
#define FUZZ_CHECK(Condition)                                                                    \
    do {                                                                                         \
        if (!(Condition)) FuzzCheckFailed(#Condition, __FILE__, __LINE__);                      \
    } while (0)
[[noreturn]] void FuzzCheckFailed(const char* Condition, const char* File, int Line);
