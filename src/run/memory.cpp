// A run builds and frees several large working arrays one stage after another (the bond
// search, the two sorting passes, the output). By default the C library maps each array of
// 128 KiB or more freshly and gives freed memory at the top of the heap back at once; every
// fresh page then costs a fault, which on virtual machines takes microseconds. A run is short
// and its memory bounded, so it keeps what it frees and later stages reuse it.
#include "run/memory.hpp"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepfreedmemory() {
#if defined(__GLIBC__)
  constexpr int kLargestHeapBlock = 32 * 1024 * 1024;  // the library's upper bound
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, -1);  // never give the heap's top back
#endif
}
