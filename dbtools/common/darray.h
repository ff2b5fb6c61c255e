#pragma once
// DArray: the growable array of pointer-sized slots in which every database table is held. A
// slot holds a pointer to a record, or a plain integer stored in the slot. Slots that were never
// filled are null. Whoever creates an array destroys it; the array owns its items only when a
// release function is passed to darray_destroy.

#include <cstdint>

struct DArray {
  int32_t count = 0;      // slots in use: 0 ... count - 1
  uint32_t capacity = 0;  // slots allocated
  void** items = nullptr;
};

// A new empty array; an initial capacity of 0 means 4.
DArray* darray_create(uint32_t initial_capacity);
// Appends `item`, doubling the capacity when the array is full.
DArray* darray_push(DArray* array, void* item);
// Removes and returns the last item; the array must not be empty (an empty one gives null).
void* darray_pop(DArray* array);
// Stores `item` at `index`, growing the array as needed; slots skipped over become null. A
// negative index, or growth without memory, is reported on the error stream and stores nothing.
void darray_set_at(DArray* array, int32_t index, void* item);
// Reallocates to exactly `capacity` slots, but never fewer than the count; the slots from the
// count on are null.
void darray_grow_to(DArray* array, uint32_t capacity);
// Reverses the slots from ... to - 1.
void darray_reverse(DArray* array, int32_t from, int32_t to);
// Reverses slots 0 ... count - 1.
void darray_reverse_all(DArray* array);
// Sorts slots 0 ... count - 1; equal items end in no defined order. As with std::qsort,
// `compare` receives pointers to two slots (each a `void* const*`), not the items themselves.
void darray_sort(DArray* array, int (*compare)(const void* a, const void* b));
// A new array with the same capacity holding every item, or map(item) when map is given.
DArray* darray_copy(const DArray* source, void* (*map)(void* item));
// Calls `release` (when given) on each of the count slots, null ones included, then frees the
// array.
void darray_destroy(DArray* array, void (*release)(void* item));

// An integer kept in a slot, and back.
inline void* darray_integer(intptr_t value) {
  return reinterpret_cast<void*>(value);
}
inline intptr_t darray_integer_at(const DArray* array, int32_t index) {
  return reinterpret_cast<intptr_t>(array->items[index]);
}
