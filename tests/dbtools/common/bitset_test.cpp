#include "dbtools/common/bitset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(BitSet, FillSetsEveryBit) {
  BitSet* set = bitset_create(13);
  bitset_fill(set);
  EXPECT_EQ(set->set_count, 13);
  for (int32_t i = 0; i < 13; ++i) EXPECT_TRUE(bitset_test(set, i)) << i;
  bitset_destroy(set);
}

TEST(BitSet, ClearKeepsTheCountInStepWithTheBits) {
  // Against a plain model, clearing in an order that visits every byte and mask and clears some
  // bits twice.
  const int32_t bits = 45;
  BitSet* set = bitset_create(bits);
  bitset_fill(set);
  std::vector<bool> model(bits, true);
  for (int32_t step = 0; step < 60; ++step) {
    int32_t index = (step * 7) % bits;
    bitset_clear(set, index);
    model[static_cast<std::size_t>(index)] = false;
    ASSERT_EQ(set->set_count, std::count(model.begin(), model.end(), true)) << "step " << step;
  }
  for (int32_t i = 0; i < bits; ++i)
    EXPECT_EQ(bitset_test(set, i), model[static_cast<std::size_t>(i)]) << i;
  bitset_destroy(set);
}

TEST(BitSet, IndicesOutsideTheSetAreNeitherSetNorCleared) {
  BitSet* set = bitset_create(10);
  bitset_fill(set);
  // Bits 10 ... 15 share the last byte: they must not count, whatever the byte holds.
  for (int32_t index : {-1, 10, 15, 16, 1000}) {
    EXPECT_FALSE(bitset_test(set, index)) << index;
    bitset_clear(set, index);
  }
  EXPECT_EQ(set->set_count, 10);
  bitset_destroy(set);
}

}  // namespace
