#include "dbtools/common/darray.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/memory_reuse.h"

namespace {

// An array without slots (a zero-initialised DArray, or one cut down by darray_grow_to) grows
// first to the size a new array gets, so that doubling and the factor rule always make room.
constexpr uint32_t first_capacity = 4;

// Slot blocks that grow to this size or more grow into memory made ready at once (see
// allocate_large): they are grown because they are about to be filled.
constexpr std::size_t large_block_bytes = 256 * 1024;

// The line written when a slot cannot be reached, with the index and the slots available.
void report_index_error(int64_t index, uint32_t capacity) {
  std::fprintf(stderr, "DArray index error! Accessing ix %i of %i\n", static_cast<int>(index),
               static_cast<int>(capacity));
}

// Reallocates the slot block to `capacity` slots and zero-fills the slots from `keep` on. On a
// failed allocation the old block and capacity stay, and false is returned.
bool reallocate(DArray* array, uint64_t capacity, uint32_t keep) {
  if (capacity > std::numeric_limits<uint32_t>::max()) return false;
  // Asked for zero bytes, realloc may free the block and return null: keep at least one slot.
  const std::size_t slots = std::max<std::size_t>(1, static_cast<std::size_t>(capacity));
  void** items = nullptr;
  const uint64_t kept = std::min<uint64_t>(keep, capacity);
  if (array->items == nullptr) {
    // A new block comes zeroed from the allocator, which costs nothing for the pages of a large
    // one until its slots are used: a table starts with room for a whole game database.
    items = static_cast<void**>(std::calloc(slots, sizeof(void*)));
  } else if (slots * sizeof(void*) >= large_block_bytes) {
    // A table that grows this large (the persons as they are read, the histories as a run adds
    // them) has its memory made ready in one step rather than a fault for every page.
    items = static_cast<void**>(allocate_large(slots * sizeof(void*)));
    if (items) {
      std::copy(array->items, array->items + kept, items);
      std::fill(items + kept, items + capacity, nullptr);
      std::free(array->items);
    }
  } else {
    items = static_cast<void**>(std::realloc(array->items, slots * sizeof(void*)));
    if (items) std::fill(items + kept, items + capacity, nullptr);
  }
  if (items == nullptr) return false;
  array->items = items;
  array->capacity = static_cast<uint32_t>(capacity);
  return true;
}

// The capacity after growing for a write at `index`: doubling for indices near the end, a
// quarter more at a time for far-out ones, so a sparse write does not reserve far too much.
uint64_t capacity_for_index(int64_t index, uint32_t capacity) {
  double factor = (index * 128 / capacity <= 192) ? 2.0 : 1.25;
  // At least one step: writing the last slot grows the array although the slot exists.
  uint64_t grown = capacity;
  do {
    // Below 4 slots a quarter more truncates to nothing; one slot more keeps the loop moving.
    grown =
        std::max<uint64_t>(static_cast<uint64_t>(static_cast<double>(grown) * factor), grown + 1);
  } while (grown <= static_cast<uint64_t>(index));
  return grown;
}

// Gives an array without slots its first ones; false when even that fails.
bool ensure_slots(DArray* array) {
  return array->capacity > 0 || reallocate(array, first_capacity, 0);
}

}  // namespace

DArray* darray_create(uint32_t initial_capacity) {
  DArray* array = new DArray;
  reallocate(array, initial_capacity == 0 ? first_capacity : initial_capacity, 0);
  return array;
}

DArray* darray_push(DArray* array, void* item) {
  uint32_t used = static_cast<uint32_t>(array->count);
  if (ensure_slots(array) && used == array->capacity) {
    reallocate(array, uint64_t{array->capacity} * 2, used);
  }
  // The count is 32-bit signed: one item more than its largest value has no index.
  if (used >= array->capacity || array->count == std::numeric_limits<int32_t>::max()) {
    report_index_error(array->count, array->capacity);
    return array;
  }
  array->items[array->count++] = item;
  return array;
}

void* darray_pop(DArray* array) {
  if (array->count <= 0) return nullptr;
  return array->items[--array->count];
}

void darray_set_at(DArray* array, int32_t index, void* item) {
  if (index >= 0 && ensure_slots(array) && index >= static_cast<int64_t>(array->capacity) - 1) {
    reallocate(array, capacity_for_index(index, array->capacity),
               static_cast<uint32_t>(array->count));
  }
  // A negative index, or growth that found no memory, leaves the array as it was.
  if (index < 0 || static_cast<uint32_t>(index) >= array->capacity) {
    report_index_error(index, array->capacity);
    return;
  }
  if (index >= array->count) {
    std::fill(array->items + array->count, array->items + index, nullptr);
    array->count = index + 1;
  }
  array->items[index] = item;
}

void darray_grow_to(DArray* array, uint32_t capacity) {
  // Slots in use are never dropped: cutting below the count would leave it pointing past the
  // block.
  uint32_t used = static_cast<uint32_t>(array->count);
  reallocate(array, std::max(capacity, used), used);
}

void darray_reverse(DArray* array, int32_t from, int32_t to) {
  int64_t first = std::max<int64_t>(from, 0);
  int64_t last = std::min<int64_t>(to, array->capacity);
  if (first < last) std::reverse(array->items + first, array->items + last);
}

void darray_reverse_all(DArray* array) {
  darray_reverse(array, 0, array->count);
}

void darray_sort(DArray* array, int (*compare)(const void* a, const void* b)) {
  if (array->count > 1)
    std::qsort(array->items, static_cast<std::size_t>(array->count), sizeof(void*), compare);
}

DArray* darray_copy(const DArray* source, void* (*map)(void* item)) {
  DArray* copy = darray_create(source->capacity);
  for (int32_t i = 0; i < source->count; ++i) {
    void* item = source->items[i];
    darray_push(copy, map != nullptr ? map(item) : item);
  }
  return copy;
}

void darray_destroy(DArray* array, void (*release)(void* item)) {
  if (array == nullptr) return;
  if (release != nullptr) {
    for (int32_t i = 0; i < array->count; ++i) release(array->items[i]);
  }
  std::free(array->items);
  delete array;
}
