#pragma once
// Rng: the MT19937 generator, started from one 32-bit value by repeated multiplication with
// 69069. The adjuster starts its generators from the database's size, so a given database always
// yields the same draws; the sequence for a starting value must therefore never change.

#include <cstdint>

constexpr int rng_state_words = 624;

struct Rng {
  uint32_t state[rng_state_words] = {};
  int32_t index = rng_state_words;  // next word to take; at 624 the state is regenerated first
};

// Starts the generator: word 0 is `value`, each further word 69069 times the one before.
void rng_start(Rng* rng, uint32_t value);
// The next 32-bit draw.
uint32_t rng_next(Rng* rng);
// A draw in [a, b]: a + next() / (2^32 - 1) * (b - a).
double rng_uniform(Rng* rng, double a, double b);
// A draw of next() modulo n, in 0 ... n - 1; 0 when n is 0.
uint32_t rng_below(Rng* rng, uint32_t n);
