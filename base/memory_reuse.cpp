#include "base/memory_reuse.h"

#include <cstdlib>  // which C library this is

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// The largest block the allocator may take from its heap rather than map on its own (the most
// it accepts), and the free memory at the top of the heap that it keeps instead of trimming.
constexpr int largest_heap_block = 32 * 1024 * 1024;
constexpr int kept_heap_top = 64 * 1024 * 1024;
constexpr uintptr_t large_page = 2 * 1024 * 1024;
constexpr size_t small_page = 4096;

#if defined(__GLIBC__)
// Brings in the pages of `bytes` at `block` now: with one call where the system has it, rather
// than a fault for each small page, else with one write in each.
void bring_in(void* block, size_t bytes) {
  const uintptr_t begin = reinterpret_cast<uintptr_t>(block);
  const uintptr_t first = (begin + small_page - 1) & ~(small_page - 1);
  const uintptr_t end = (begin + bytes) & ~(small_page - 1);
#if defined(MADV_POPULATE_WRITE)
  if (end <= first ||
      madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0)
    return;
#endif
  for (uintptr_t page = first; page < end; page += small_page)
    *reinterpret_cast<volatile unsigned char*>(page) = 0;
}
#endif

}  // namespace

void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, largest_heap_block);
  mallopt(M_TRIM_THRESHOLD, kept_heap_top);
#endif
}

void ready_heap(size_t bytes) {
#if defined(__GLIBC__)
  void* block = std::malloc(bytes);
  if (!block) return;
  bring_in(block, bytes);
  std::free(block);
#else
  (void)bytes;
#endif
}

void* allocate_large(size_t bytes) {
#if defined(__GLIBC__)
  if (bytes >= large_page) {
    const size_t whole_pages = (bytes + large_page - 1) & ~(large_page - 1);
    void* block = std::aligned_alloc(large_page, whole_pages);
    if (block) madvise(block, whole_pages, MADV_HUGEPAGE);
    return block;
  }
  void* block = std::malloc(bytes);
  if (block) bring_in(block, bytes);
  return block;
#else
  return std::malloc(bytes);
#endif
}
