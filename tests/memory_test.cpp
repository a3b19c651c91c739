// Memory a stage frees is reused by the next one without fresh page faults.
#include "run/memory.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

long pagefaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Stands for one stage: a few large arrays, filled and freed.
void stage() {
  std::vector<int32_t> first(300000, 1);
  std::vector<int32_t> second(100000, 2);
  ASSERT_EQ(first.back() + second.back(), 3);
}

TEST(Memory, AStageReusesWhatTheStageBeforeFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the GNU C library's own allocator is tuned";
#else
  keepfreedmemory();
  stage();
  const long before = pagefaults();
  stage();
  // 1.6 MB of arrays: over 390 pages if they came fresh.
  EXPECT_LT(pagefaults() - before, 20);
#endif
}

}  // namespace
