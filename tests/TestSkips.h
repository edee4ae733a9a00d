#pragma once
// Tests that need something from outside the project: skipped where it is missing and counted, failed
// under CI. The test main (TestMain.cpp) prints each skip's reason at the end and exits with
// SkippedExitCode, which CTest shows as "Not Run (Skipped)".
#include <gtest/gtest.h>

#include <string>

// Whether the tests run under CI (the environment's CI is "true").
bool TestsUnderCi();

// The exit code of a test program whose tests passed but some were skipped, or went without a part
// (TestMissingPart): CTest shows its entries as "Not Run (Skipped)" and counts them in its summary.
constexpr int SkippedExitCode = 77;

// Something from outside the project that a test needs is missing: a tool or Python module that
// scripts/setup installs, the DWG helper's packages, the ../shared/cad-samples folder. Used as
// SKIP_MISSING(), with the reason streamed after it:
//     if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
// Elsewhere the test is skipped and the reason printed; under CI it fails: there a missing piece is a
// broken set-up, and the tests that need it would pass unseen.
#define SKIP_MISSING()                                                                                     \
    return ::testing::internal::AssertHelper(TestsUnderCi() ? ::testing::TestPartResult::kFatalFailure      \
                                                            : ::testing::TestPartResult::kSkip,             \
                                             __FILE__, __LINE__,                                           \
                                             TestsUnderCi() ? "CI=true, and the test needs what is missing:" \
                                                            : "") = ::testing::Message()

// The same for a part of a test that goes on without it: under CI a failure, elsewhere the reason is
// printed and the test program counts as skipped.
void TestMissingPart(const std::string& Reason);
