#include "dbtools/common/keyed_list.h"

namespace {

constexpr uint32_t initial_pairs = 16;

const KeyedPair* pair_at(const KeyedList* list, int32_t index) {
  return static_cast<const KeyedPair*>(list->pairs->items[index]);
}

// Orders two slots by the keys of their pairs. Compared rather than subtracted, so that keys far
// apart (a large positive and a large negative one) cannot overflow into the wrong order.
int compare_keys(const void* a, const void* b) {
  int32_t key_a = (*static_cast<KeyedPair* const*>(a))->key;
  int32_t key_b = (*static_cast<KeyedPair* const*>(b))->key;
  return (key_a > key_b) - (key_a < key_b);
}

}  // namespace

KeyedList* keyed_list_create() {
  KeyedList* list = new KeyedList;
  list->pairs = darray_create(initial_pairs);
  return list;
}

KeyedList* keyed_list_copy(const KeyedList* source, void* (*map)(void* value)) {
  KeyedList* copy = keyed_list_create();
  for (int32_t i = 0; i < keyed_list_count(source); ++i) {
    const KeyedPair* pair = pair_at(source, i);
    keyed_list_add(copy, pair->key, map != nullptr ? map(pair->value) : pair->value);
  }
  return copy;
}

void keyed_list_add(KeyedList* list, int32_t key, void* value) {
  KeyedPair* pair = new KeyedPair{key, value};
  int32_t before = list->pairs->count;
  darray_push(list->pairs, pair);
  // A push that found no room has reported it; the pair it could not take is not kept.
  if (list->pairs->count == before) delete pair;
}

int32_t keyed_list_count(const KeyedList* list) {
  return list->pairs->count;
}

void keyed_list_sort_ascending(KeyedList* list) {
  darray_sort(list->pairs, compare_keys);
}

void keyed_list_sort_descending(KeyedList* list) {
  keyed_list_sort_ascending(list);
  darray_reverse_all(list->pairs);
}

int32_t keyed_list_key_at(const KeyedList* list, int32_t index) {
  return pair_at(list, index)->key;
}

void* keyed_list_value_at(const KeyedList* list, int32_t index) {
  return pair_at(list, index)->value;
}

void keyed_list_destroy(KeyedList* list, void (*release)(void* value)) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < keyed_list_count(list); ++i) {
    KeyedPair* pair = static_cast<KeyedPair*>(list->pairs->items[i]);
    if (release != nullptr) release(pair->value);
    delete pair;
  }
  darray_destroy(list->pairs, nullptr);
  delete list;
}
