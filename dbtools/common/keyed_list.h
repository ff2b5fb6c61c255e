#pragma once
// KeyedList: a list of (key, value) pairs that can be sorted by key. The list owns its pairs; it
// owns the values only when a release function is passed to keyed_list_destroy.

#include <cstdint>

#include "dbtools/common/darray.h"

struct KeyedPair {
  int32_t key = 0;
  void* value = nullptr;
};

struct KeyedList {
  DArray* pairs = nullptr;  // each slot points to a KeyedPair
};

// A new empty list with room for 16 pairs.
KeyedList* keyed_list_create();
// A new list with a copy of every pair of `source`, its value passed through map when given.
KeyedList* keyed_list_copy(const KeyedList* source, void* (*map)(void* value));
// Appends the pair (key, value).
void keyed_list_add(KeyedList* list, int32_t key, void* value);
// Number of pairs.
int32_t keyed_list_count(const KeyedList* list);
// Sorts by key, smallest first; pairs with equal keys end in no defined order.
void keyed_list_sort_ascending(KeyedList* list);
// Sorts by key, largest first.
void keyed_list_sort_descending(KeyedList* list);
// The key and the value of pair `index`, which must be below the count.
int32_t keyed_list_key_at(const KeyedList* list, int32_t index);
void* keyed_list_value_at(const KeyedList* list, int32_t index);
// Calls `release` (when given) on every value, then frees the pairs and the list.
void keyed_list_destroy(KeyedList* list, void (*release)(void* value));
