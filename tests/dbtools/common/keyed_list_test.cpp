/*
 * Checks that a list of integer keys and pointer values grows, sorts, copies and is destroyed as
 * expected. The tests build a list from pairs, act on it and compare a snapshot of the whole list,
 * so order and count are checked together. Values are small integers cast to pointers and never
 * dereferenced here, so a null callback suits most destroy calls.
 */
#include "dbtools/common/keyed_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int32_t, intptr_t>>;

Pairs pairs_of(const KeyedList* list) {
  Pairs pairs;
  for (int32_t i = 0; i < keyed_list_count(list); ++i) {
    pairs.emplace_back(keyed_list_key_at(list, i),
                       reinterpret_cast<intptr_t>(keyed_list_value_at(list, i)));
  }
  return pairs;
}

KeyedList* list_of(const Pairs& pairs) {
  KeyedList* list = keyed_list_create();
  for (const auto& [key, value] : pairs) keyed_list_add(list, key, reinterpret_cast<void*>(value));
  return list;
}

// Keys at both ends of the range: their difference does not fit in 32 bits.
const Pairs unsorted = {{5, 50}, {INT_MIN, 1}, {INT_MAX, 2}, {-3, 30}, {0, 0}, {20, 200}};

TEST(KeyedList, AddKeepsOrderAndGrowsPastItsFirstSixteen) {
  Pairs many;
  for (int32_t i = 0; i < 40; ++i) many.emplace_back(i * 3, i);
  KeyedList* list = list_of(many);
  EXPECT_EQ(pairs_of(list), many);
  keyed_list_destroy(list, nullptr);
}

TEST(KeyedList, SortsByKeyBothWays) {
  KeyedList* list = list_of(unsorted);
  keyed_list_sort_ascending(list);
  EXPECT_EQ(pairs_of(list),
            (Pairs{{INT_MIN, 1}, {-3, 30}, {0, 0}, {5, 50}, {20, 200}, {INT_MAX, 2}}));
  keyed_list_sort_descending(list);
  EXPECT_EQ(pairs_of(list),
            (Pairs{{INT_MAX, 2}, {20, 200}, {5, 50}, {0, 0}, {-3, 30}, {INT_MIN, 1}}));
  keyed_list_destroy(list, nullptr);
}

void* plus_one(void* value) {
  return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(value) + 1);
}

TEST(KeyedList, CopyIsIndependentAndMapsValues) {
  KeyedList* source = list_of({{1, 10}, {2, 20}});
  KeyedList* copy = keyed_list_copy(source, plus_one);
  // Added only after the copy was made, so the copy must still hold two pairs, with 10 and 20
  // turned into 11 and 21 by plus_one.
  keyed_list_add(source, 3, nullptr);
  EXPECT_EQ(pairs_of(copy), (Pairs{{1, 11}, {2, 21}}));
  keyed_list_destroy(source, nullptr);
  keyed_list_destroy(copy, nullptr);
}

// The callback receives just the value, so it records into this shared list, which the test clears
// before use.
std::vector<intptr_t> released;
void note_release(void* value) {
  released.push_back(reinterpret_cast<intptr_t>(value));
}

TEST(KeyedList, DestroyReleasesEveryValueWhenAsked) {
  released.clear();
  // The value 0 is a null pointer, and it too must reach the callback, in list order.
  keyed_list_destroy(list_of({{1, 10}, {2, 0}, {3, 30}}), note_release);
  EXPECT_EQ(released, (std::vector<intptr_t>{10, 0, 30}));
}

}  // namespace
