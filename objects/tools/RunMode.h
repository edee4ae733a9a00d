#pragma once
// The run mode of the process: how errors met deep inside an operation reach the user.
#include "platform/core/Types.h"

constexpr Byte rmInteractive = 0;  // errors are shown in boxes
constexpr Byte rmCalculation = 1;  // a calculation records its errors in its result stream
constexpr Byte rmPrinting = 3;     // printing or plotting runs; the previous mode comes back afterwards

extern Byte RunMode;

// Sets RunMode for the life of the object and restores the previous mode, also when an exception leaves.
class TRunModeScope {
public:
    explicit TRunModeScope(Byte Mode) : FSaved(RunMode) { RunMode = Mode; }
    ~TRunModeScope() { RunMode = FSaved; }
    TRunModeScope(const TRunModeScope&) = delete;
    TRunModeScope& operator=(const TRunModeScope&) = delete;

private:
    Byte FSaved;
};
