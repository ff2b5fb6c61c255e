/*
 * Exercises an array of pointer-sized slots that grows on demand, with integers stored in the
 * slots in place of pointers. Most checks compare every slot up to the capacity, not just those in
 * use, so stale items behind the count show up as well. Arrays are made with array_of or
 * darray_create and must be given back with darray_destroy, whose second argument may be null when
 * the items need no release.
 */
#include "dbtools/common/darray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/dbtools/common/output_capture.h"

namespace {

using dbcommon_testing::OutputCapture;
using dbcommon_testing::Sink;

// The slots 0 ... capacity - 1 as integers, so that a whole array compares in one expectation.
std::vector<intptr_t> slots(const DArray* array) {
  // Runs to the capacity rather than the count, so the slots behind the last item are checked for
  // null too.
  std::vector<intptr_t> values;
  for (uint32_t i = 0; i < array->capacity; ++i)
    values.push_back(darray_integer_at(array, static_cast<int32_t>(i)));
  return values;
}

// A capacity of 0 asks for the default, which is 4 slots.
DArray* array_of(std::initializer_list<intptr_t> values, uint32_t capacity = 0) {
  DArray* array = darray_create(capacity);
  for (intptr_t value : values) darray_push(array, darray_integer(value));
  return array;
}

TEST(DArray, CreateGivesEmptyNullSlots) {
  DArray* defaulted = darray_create(0);
  EXPECT_EQ(defaulted->count, 0);
  EXPECT_EQ(slots(defaulted), (std::vector<intptr_t>{0, 0, 0, 0}));
  DArray* sized = darray_create(7);
  EXPECT_EQ(sized->capacity, 7u);
  darray_destroy(defaulted, nullptr);
  darray_destroy(sized, nullptr);
}

// Four items fill the default array without growing it; the fifth doubles it to 8. A push thus
// uses the last slot, where darray_set_at would grow first.
TEST(DArray, PushDoublesAFullArrayAndKeepsOrder) {
  DArray* array = array_of({1, 2, 3, 4});
  EXPECT_EQ(array->capacity, 4u);
  darray_push(array, darray_integer(5));
  EXPECT_EQ(array->count, 5);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 2, 3, 4, 5, 0, 0, 0}));
  darray_destroy(array, nullptr);
}

TEST(DArray, PopTakesTheLastItemAndRefusesAnEmptyArray) {
  DArray* array = array_of({1, 2});
  EXPECT_EQ(darray_pop(array), darray_integer(2));
  EXPECT_EQ(darray_pop(array), darray_integer(1));
  EXPECT_EQ(darray_pop(array), nullptr);
  EXPECT_EQ(array->count, 0);
  darray_destroy(array, nullptr);
}

struct SetAtCase {
  uint32_t capacity;
  int32_t index;
  uint32_t grown;  // capacity afterwards
};

// Doubling while index * 128 / capacity is at most 192, a quarter more at a time beyond; the
// last slot already counts as full.
const SetAtCase set_at_cases[] = {
    {4, 2, 4},    // room, no growth
    {4, 3, 8},    // the last slot grows the array although it fits
    {4, 10, 12},  // 320 > 192: 4, 5, 6, 7, 8, 10, 12
    {8, 12, 16},  // exactly 192 still doubles
    {8, 13, 15},  // 208 > 192: 8, 10, 12, 15
    {1, 2, 3},    // a quarter of a tiny array is less than a slot: one slot at a time
};

// The growth step is chosen once, from the starting capacity. For index 10 in 4 slots, choosing
// anew at 7 slots would give 182 and a doubling to 14, but the quarter steps go on to 12. Growth
// ends at the first capacity above the index, so index 2 in one slot ends at 3.
TEST(DArray, SetAtGrowsByTheFactorRule) {
  for (const SetAtCase& c : set_at_cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", index " << c.index);
    DArray* array = darray_create(c.capacity);
    darray_set_at(array, c.index, darray_integer(99));
    EXPECT_EQ(array->capacity, c.grown);
    // The skipped slots below the index count as used, holding null.
    EXPECT_EQ(array->count, c.index + 1);
    std::vector<intptr_t> expected(c.grown, 0);
    expected[static_cast<std::size_t>(c.index)] = 99;
    EXPECT_EQ(slots(array), expected);
    darray_destroy(array, nullptr);
  }
}

TEST(DArray, SetAtBeyondTheCountNullsSkippedSlotsEvenAfterPops) {
  // Popped items stay behind in their slots; a later write past the count must not revive them.
  DArray* array = array_of({1, 2, 3, 4, 5, 6}, 16);
  darray_pop(array);
  darray_pop(array);
  darray_pop(array);
  // The count is 3 here, while slots 3, 4 and 5 still held 4, 5 and 6. Writing at 6 brings them
  // back into the count, so they must be nulled first.
  darray_set_at(array, 6, darray_integer(7));
  EXPECT_EQ(array->count, 7);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 2, 3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  darray_destroy(array, nullptr);
}

TEST(DArray, SetAtWithinTheCountOverwrites) {
  DArray* array = array_of({1, 2, 3, 4, 5}, 8);
  darray_set_at(array, 2, darray_integer(30));
  EXPECT_EQ(array->count, 5);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 2, 30, 4, 5, 0, 0, 0}));
  darray_destroy(array, nullptr);
}

// The message gives the capacity, 4, and not the count, which is 1.
TEST(DArray, NegativeIndexIsReportedAndChangesNothing) {
  DArray* array = array_of({1});
  OutputCapture errors(2, Sink::file);
  darray_set_at(array, -1, darray_integer(9));
  EXPECT_EQ(errors.finish(), "DArray index error! Accessing ix -1 of 4\n");
  EXPECT_EQ(array->count, 1);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 0, 0, 0}));
  darray_destroy(array, nullptr);
}

TEST(DArray, GrowToNullsFromTheCountAndNeverDropsItemsInUse) {
  DArray* array = array_of({1, 2, 3});
  darray_pop(array);
  // The count is 2, so slot 2 with its popped 3 is nulled along with the new slots.
  darray_grow_to(array, 6);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 2, 0, 0, 0, 0}));
  // A capacity of 1 would cut off an item in use, so the array shrinks to its count of 2 instead.
  darray_grow_to(array, 1);
  EXPECT_EQ(array->capacity, 2u);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 2}));
  darray_destroy(array, nullptr);
}

// Growing an empty array to 0 takes away its slots. From there doubling would stay at 0, and the
// factor rule would divide by 0, so the first push or write needs a starting size of its own.
TEST(DArray, AnArrayWithoutSlotsGrowsOnFirstUse) {
  DArray* pushed = darray_create(0);
  darray_grow_to(pushed, 0);
  darray_push(pushed, darray_integer(1));
  EXPECT_EQ(slots(pushed), (std::vector<intptr_t>{1, 0, 0, 0}));

  DArray* set = darray_create(0);
  darray_grow_to(set, 0);
  darray_set_at(set, 5, darray_integer(6));
  EXPECT_EQ(set->count, 6);
  // The exact capacity is left open; it need only hold index 5.
  EXPECT_GT(set->capacity, 5u);
  EXPECT_EQ(darray_integer_at(set, 5), 6);
  darray_destroy(pushed, nullptr);
  darray_destroy(set, nullptr);
}

TEST(DArray, ReverseTurnsARangeOrEverything) {
  DArray* array = array_of({0, 1, 2, 3, 4, 5}, 6);
  // The end is exclusive: slots 1, 2 and 3 are turned, and slot 4 stays.
  darray_reverse(array, 1, 4);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{0, 3, 2, 1, 4, 5}));
  darray_reverse_all(array);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{5, 4, 1, 2, 3, 0}));
  darray_destroy(array, nullptr);
}

// Gets the addresses of two slots, as qsort passes them, hence the extra dereference. Comparing
// instead of subtracting avoids overflow and the loss of high bits in an int.
int compare_integer_slots(const void* a, const void* b) {
  intptr_t x = reinterpret_cast<intptr_t>(*static_cast<void* const*>(a));
  intptr_t y = reinterpret_cast<intptr_t>(*static_cast<void* const*>(b));
  return (x > y) - (x < y);
}

// Were the three unused slots sorted too, their zeros would come first.
TEST(DArray, SortOrdersTheUsedSlotsOnly) {
  DArray* array = array_of({5, 3, 9, 1, 7}, 8);
  darray_sort(array, compare_integer_slots);
  EXPECT_EQ(slots(array), (std::vector<intptr_t>{1, 3, 5, 7, 9, 0, 0, 0}));
  darray_destroy(array, nullptr);
}

// Unlike the comparison above, this receives the item itself and returns what the copy is to hold.
void* doubled(void* item) {
  return darray_integer(reinterpret_cast<intptr_t>(item) * 2);
}

TEST(DArray, CopyKeepsCapacityAndMapsItems) {
  DArray* source = array_of({1, 2, 3}, 10);
  DArray* plain = darray_copy(source, nullptr);
  DArray* mapped = darray_copy(source, doubled);
  EXPECT_EQ(plain->count, 3);
  EXPECT_EQ(slots(plain), slots(source));
  EXPECT_EQ(slots(mapped), (std::vector<intptr_t>{2, 4, 6, 0, 0, 0, 0, 0, 0, 0}));
  for (DArray* array : {source, plain, mapped}) darray_destroy(array, nullptr);
}

// The release function takes nothing but the item, so what it saw has to be kept outside it.
std::vector<intptr_t> released;
void note_release(void* item) {
  released.push_back(reinterpret_cast<intptr_t>(item));
}

TEST(DArray, DestroyReleasesEveryUsedSlotNullOnesIncluded) {
  released.clear();
  DArray* array = darray_create(0);
  // Leaves slots 0 and 1 null but in use, so the release function is called for them as well and
  // must accept null. The calls go from the first slot to the last.
  darray_set_at(array, 2, darray_integer(3));
  darray_push(array, darray_integer(4));
  darray_destroy(array, note_release);
  EXPECT_EQ(released, (std::vector<intptr_t>{0, 0, 3, 4}));
}

}  // namespace
