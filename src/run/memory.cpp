// A run builds and frees several large working arrays one stage after another (the bond
// search, the two sorting passes, the output). By default the C library maps each array of
// 128 KiB or more freshly and gives freed memory at the top of the heap back at once; every
// fresh page then costs a fault, which on virtual machines takes microseconds. A run is short
// and its memory bounded, so it keeps what it frees and later stages reuse it.
//
// The pages it does need fresh are asked for in huge pages where the system grants them: the
// heap is reserved ahead (address space only: nothing is touched) and marked for them, so that
// one fault brings 2 MiB instead of 4 KiB, and the processor's address cache covers the arrays.
#include "run/memory.hpp"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

#if defined(__GLIBC__)
// Sanitizers bring their own allocator: the heap here is not theirs.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

// Room for the largest structures sorted (a million atoms); beyond it, the heap grows in pages
// of the usual size.
constexpr size_t kReserved = size_t{1} << 30;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

void reserveinhugepages() {
#if defined(MADV_HUGEPAGE)
  if (!kOwnAllocator) return;
  mallopt(M_MMAP_MAX, 0);  // every block from the heap, so that all of them use the reserve
  void* block = std::malloc(kReserved);
  if (block == nullptr) return;
  const auto first = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (first + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (first + kReserved) & ~(kHugePage - 1);
  // Advice only: a system without huge pages declines it and nothing changes.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  std::free(block);  // back to the top of the heap, which is never trimmed
#endif
}
#endif

}  // namespace

void keepfreedmemory() {
#if defined(__GLIBC__)
  constexpr int kLargestHeapBlock = 32 * 1024 * 1024;  // the library's upper bound
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, -1);  // never give the heap's top back
  reserveinhugepages();
#endif
}
