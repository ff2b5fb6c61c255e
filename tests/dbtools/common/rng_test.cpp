#include "dbtools/common/rng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A deliberately plain generator for comparison: the state word by word, each new word from the
// one at the same place, the next one (wrapping) and the one 397 further on.
class ReferenceGenerator {
 public:
  explicit ReferenceGenerator(uint32_t value) {
    words_[0] = value;
    for (int i = 1; i < 624; ++i) words_[i] = static_cast<uint32_t>(69069ull * words_[i - 1]);
  }

  uint32_t next() {
    if (at_ == 624) {
      for (int i = 0; i < 624; ++i) {
        uint32_t y = (words_[i] & 0x80000000u) | (words_[(i + 1) % 624] & 0x7FFFFFFFu);
        words_[i] = words_[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DFu : 0u);
      }
      at_ = 0;
    }
    uint32_t y = words_[at_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
  }

 private:
  uint32_t words_[624];
  int at_ = 624;
};

TEST(Rng, DrawsMatchAReferenceStartedTheSameWay) {
  // 1500 draws take the state through three regenerations.
  for (uint32_t value : {1u, 4357u, 0x9E3779B9u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(value);
    Rng rng;
    rng_start(&rng, value);
    ReferenceGenerator reference(value);
    std::vector<uint32_t> ours, theirs;
    for (int i = 0; i < 1500; ++i) {
      ours.push_back(rng_next(&rng));
      theirs.push_back(reference.next());
    }
    ASSERT_EQ(ours, theirs);
  }
}

TEST(Rng, StartingAgainRepeatsTheSequence) {
  Rng rng;
  rng_start(&rng, 2024);
  uint32_t first = rng_next(&rng);
  for (int i = 0; i < 700; ++i) rng_next(&rng);
  rng_start(&rng, 2024);
  EXPECT_EQ(rng_next(&rng), first);
}

TEST(Rng, StepAndTemperingAgreeWithTheStandardEngine) {
  // Started the standard library's way instead, the generator must follow std::mt19937 draw
  // for draw: this checks the regeneration and the tempering independently of our reference.
  Rng rng;
  rng.state[0] = 5489u;
  for (uint32_t i = 1; i < 624; ++i) {
    rng.state[i] = 1812433253u * (rng.state[i - 1] ^ (rng.state[i - 1] >> 30)) + i;
  }
  rng.index = 624;
  std::mt19937 standard(5489u);
  for (int i = 0; i < 9999; ++i) ASSERT_EQ(rng_next(&rng), standard()) << "draw " << i;
  // The standard fixes the 10000th draw of this engine.
  EXPECT_EQ(rng_next(&rng), 4123659995u);
}

TEST(Rng, UniformScalesEachDrawIntoTheRange) {
  Rng rng, twin;
  rng_start(&rng, 77);
  rng_start(&twin, 77);
  for (int i = 0; i < 20000; ++i) {
    double u = rng_uniform(&rng, 0.0, 1.0);
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 1.0);
    ASSERT_EQ(u, rng_next(&twin) * 2.3283064370807974e-10);
  }
  EXPECT_EQ(rng_uniform(&rng, 10.0, 20.0), 10.0 + rng_next(&twin) * 2.3283064370807974e-10 * 10.0);
}

TEST(Rng, BelowIsTheDrawModuloN) {
  Rng rng, twin;
  rng_start(&rng, 5);
  rng_start(&twin, 5);
  for (uint32_t n : {1u, 10u, 0x80000001u, 0xFFFFFFFFu}) {
    EXPECT_EQ(rng_below(&rng, n), rng_next(&twin) % n) << n;
  }
  // Nothing is below 0; the draw is still taken, so later draws do not depend on n.
  EXPECT_EQ(rng_below(&rng, 0), 0u);
  rng_next(&twin);
  EXPECT_EQ(rng_next(&rng), rng_next(&twin));
}

}  // namespace
