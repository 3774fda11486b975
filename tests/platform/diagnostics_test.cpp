// The assertion macro: quiet when its condition holds, a clear one-line stop when it does not.
#include "platform/diagnostics.h"

#include <gtest/gtest.h>

namespace {

int evaluations = 0;

bool counted(bool value) {
  ++evaluations;
  return value;
}

TEST(Diagnostics, AHoldingConditionIsEvaluatedOnceAndPassesQuietly) {
  evaluations = 0;
  TROLLDYP_ASSERT(counted(true), "a condition that holds");
#if defined(TROLLDYP_NO_ASSERTIONS)
  EXPECT_EQ(evaluations, 0);
#else
  EXPECT_EQ(evaluations, 1);
#endif
}

#if !defined(TROLLDYP_NO_ASSERTIONS)
TEST(DiagnosticsDeathTest, ABrokenConditionStopsWithWhatWhereAndTheCondition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int registers = 9;
  EXPECT_DEATH(TROLLDYP_ASSERT(registers < 9, "a register the adapter has"),
               "^trolldyp: internal error: a register the adapter has \\(registers < 9\\) at "
               ".*diagnostics_test\\.cpp:[0-9]+\n$");
}
#endif

}  // namespace
