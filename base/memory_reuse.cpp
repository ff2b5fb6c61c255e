#include "base/memory_reuse.h"

#include <cstdlib>  // which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The largest block the allocator may take from its heap rather than map on its own (the most
// it accepts), and the free memory at the top of the heap that it keeps instead of trimming.
constexpr int largest_heap_block = 32 * 1024 * 1024;
constexpr int kept_heap_top = 64 * 1024 * 1024;

}  // namespace

void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, largest_heap_block);
  mallopt(M_TRIM_THRESHOLD, kept_heap_top);
#endif
}
