#pragma once
// Wave files built by the tests: a canonical 44-byte header whose every field a test can spoil,
// and sine tones as 16-bit samples.

#include <cmath>
#include <numbers>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/test_environment.h"

struct WaveRecipe {
  std::string riff = "RIFF";
  std::string wave = "WAVE";
  std::string fmt = "fmt ";
  uint16_t format_tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::optional<uint16_t> block_align;      // channels x bytes per sample unless set
  std::optional<uint32_t> announced_bytes;  // the samples' size unless set
  std::vector<uint8_t> samples = std::vector<uint8_t>(400, 0x11);
};

inline void put_u16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

inline void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  put_u16(out, uint16_t(value));
  put_u16(out, uint16_t(value >> 16));
}

inline std::vector<uint8_t> wave_bytes(const WaveRecipe& recipe) {
  const uint16_t block_align =
      recipe.block_align.value_or(uint16_t(recipe.channels * recipe.bits / 8));
  const uint32_t data_size = recipe.announced_bytes.value_or(uint32_t(recipe.samples.size()));
  std::vector<uint8_t> out(recipe.riff.begin(), recipe.riff.end());
  put_u32(out, uint32_t(36 + recipe.samples.size()));
  out.insert(out.end(), recipe.wave.begin(), recipe.wave.end());
  out.insert(out.end(), recipe.fmt.begin(), recipe.fmt.end());
  put_u32(out, 16);
  put_u16(out, recipe.format_tag);
  put_u16(out, recipe.channels);
  put_u32(out, recipe.rate);
  put_u32(out, recipe.rate * block_align);
  put_u16(out, block_align);
  put_u16(out, recipe.bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put_u32(out, data_size);
  out.insert(out.end(), recipe.samples.begin(), recipe.samples.end());
  return out;
}

inline void write_wave(const std::string& path, const WaveRecipe& recipe) {
  const std::vector<uint8_t> bytes = wave_bytes(recipe);
  testing_support::write_file(path, std::string(bytes.begin(), bytes.end()));
}

// A mono sine tone of `amplitude` (1.0 is full scale) as 16-bit samples.
inline std::vector<uint8_t> sine_samples(int frames, uint32_t rate, double frequency,
                                         double amplitude) {
  std::vector<uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
    put_u16(out, uint16_t(int16_t(std::lround(value * 32767))));
  }
  return out;
}
