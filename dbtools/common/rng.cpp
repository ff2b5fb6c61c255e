#include "dbtools/common/rng.h"

namespace {

constexpr int shift_offset = 397;
constexpr uint32_t upper_mask = 0x80000000u;
constexpr uint32_t lower_mask = 0x7FFFFFFFu;
constexpr uint32_t matrix[2] = {0, 0x9908B0DFu};

// The next state word from the upper bit of one word and the lower bits of the following one.
uint32_t twist(uint32_t word, uint32_t following, uint32_t far) {
  uint32_t y = (word & upper_mask) | (following & lower_mask);
  return far ^ (y >> 1) ^ matrix[y & 1];
}

// Replaces all 624 state words by the next 624.
void regenerate(Rng* rng) {
  uint32_t* mt = rng->state;
  int k = 0;
  for (; k < rng_state_words - shift_offset; ++k) {
    mt[k] = twist(mt[k], mt[k + 1], mt[k + shift_offset]);
  }
  for (; k < rng_state_words - 1; ++k) {
    mt[k] = twist(mt[k], mt[k + 1], mt[k + shift_offset - rng_state_words]);
  }
  mt[k] = twist(mt[k], mt[0], mt[shift_offset - 1]);
  rng->index = 0;
}

}  // namespace

void rng_start(Rng* rng, uint32_t value) {
  rng->state[0] = value;
  for (int i = 1; i < rng_state_words; ++i) rng->state[i] = 69069u * rng->state[i - 1];
  rng->index = rng_state_words;
}

uint32_t rng_next(Rng* rng) {
  // Any index out of range (a hand-filled Rng) also regenerates, rather than reading past the
  // state.
  if (rng->index < 0 || rng->index >= rng_state_words) regenerate(rng);
  uint32_t y = rng->state[rng->index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double rng_uniform(Rng* rng, double a, double b) {
  // 1 / (2^32 - 1): the largest draw maps exactly onto b - a.
  return a + rng_next(rng) * 2.3283064370807974e-10 * (b - a);
}

uint32_t rng_below(Rng* rng, uint32_t n) {
  uint32_t draw = rng_next(rng);
  return n == 0 ? 0 : draw % n;
}
