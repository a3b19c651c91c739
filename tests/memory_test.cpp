// Memory a stage frees is reused by the next one without fresh page faults, and fresh memory
// comes in huge pages where the system grants them.
#include "run/memory.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The helpers serve only where the GNU C library's own allocator runs: a sanitizer build skips
// the tests that call them.
[[maybe_unused]] long pagefaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Stands for one stage: a few large arrays, filled and freed.
[[maybe_unused]] void stage() {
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

// The system's setting for huge pages: "always", "madvise" or "never" (empty when unknown).
[[maybe_unused]] std::string hugepages() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  std::getline(setting, line);
  const size_t open = line.find('[');
  const size_t close = line.find(']');
  return open == std::string::npos || close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

TEST(Memory, FreshMemoryComesInHugePagesWhereTheSystemGrantsThem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the GNU C library's own allocator is tuned";
#else
  if (hugepages() != "madvise" && hugepages() != "always") GTEST_SKIP() << "this system grants no huge pages on advice";
  keepfreedmemory();
  const long before = pagefaults();
  std::vector<int32_t> fresh(16 * 1024 * 1024, 1);  // 64 MiB: 16384 pages of 4 KiB
  ASSERT_EQ(fresh.back(), 1);
  // In pages of 2 MiB, some 32 faults; a few hundred allow for a system short of huge pages.
  EXPECT_LT(pagefaults() - before, 2000);
#endif
}

}  // namespace
