#pragma once
// BitSet: a fixed number of bits with a running count of those set. The adjuster marks with it
// which records of a table nobody owns yet.

#include <cstdint>
#include <vector>

struct BitSet {
  int32_t bits = 0;            // number of bits: 0 ... bits - 1
  int32_t set_count = 0;       // number of bits currently set
  std::vector<uint8_t> bytes;  // bit i is in byte i / 8 under mask 1 << (i % 8)
};

// A new set of `bits` bits, all clear.
BitSet* bitset_create(int32_t bits);
// Sets every bit.
void bitset_fill(BitSet* set);
// Clears bit `index`; an index outside the set is ignored.
void bitset_clear(BitSet* set, int32_t index);
// Whether bit `index` is set; false outside the set.
bool bitset_test(const BitSet* set, int32_t index);
// Frees the set.
void bitset_destroy(BitSet* set);
