/*
 * Packs bits eight to a byte and adjusts the count of set bits at each clear, so reading it needs
 * no scan.
 */
#include "dbtools/common/bitset.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::array<uint8_t, 8> bit_masks = {1, 2, 4, 8, 16, 32, 64, 128};

// Bits set in each byte value, so that clearing a bit updates the count from the byte before and
// after.
constexpr std::array<uint8_t, 256> make_population_counts() {
  std::array<uint8_t, 256> counts{};
  for (std::size_t value = 1; value < counts.size(); ++value) {
    // Halving drops the lowest bit, and the smaller value is already counted: 6 gets counts[3] + 0
    // = 2.
    counts[value] = static_cast<uint8_t>(counts[value / 2] + (value & 1));
  }
  return counts;
}
constexpr std::array<uint8_t, 256> population_counts = make_population_counts();

bool inside(const BitSet* set, int32_t index) {
  return index >= 0 && index < set->bits;
}

}  // namespace

BitSet* bitset_create(int32_t bits) {
  BitSet* set = new BitSet;
  set->bits = std::max(bits, 0);
  // Rounds up to whole bytes: 10 bits take 2.
  set->bytes.assign((static_cast<std::size_t>(set->bits) + 7) / 8, 0);
  return set;
}

void bitset_fill(BitSet* set) {
  // This also sets the spare bits of the last byte; set_count leaves them out, and clear and test
  // reject their indices.
  std::fill(set->bytes.begin(), set->bytes.end(), 0xFF);
  set->set_count = set->bits;
}

void bitset_clear(BitSet* set, int32_t index) {
  if (!inside(set, index)) return;
  uint8_t& byte = set->bytes[static_cast<std::size_t>(index) / 8];
  uint8_t cleared = static_cast<uint8_t>(byte & ~bit_masks[index % 8]);
  // Clearing a bit that is already clear subtracts 0.
  set->set_count -= population_counts[byte] - population_counts[cleared];
  byte = cleared;
}

bool bitset_test(const BitSet* set, int32_t index) {
  if (!inside(set, index)) return false;
  return (set->bytes[static_cast<std::size_t>(index) / 8] & bit_masks[index % 8]) != 0;
}

void bitset_destroy(BitSet* set) {
  delete set;
}
