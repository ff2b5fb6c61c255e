#pragma once
// The canonical 44-byte header of a wave file: the RIFF and WAVE marks, the format fields and the
// length of the sample data that follows it. Other chunks are not looked for: the samples are
// taken to start right after the header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

constexpr size_t wave_header_size = 44;

struct WaveHeader {
  uint16_t format_tag = 0;
  uint16_t channels = 0;
  uint32_t samples_per_second = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint32_t data_size = 0;  // as announced; the file may hold less
};

// The header at the start of `bytes`; nothing when fewer than 44 bytes are given, when "RIFF" or
// "WAVE" is missing, or when the format chunk's tag does not start with "fmt".
std::optional<WaveHeader> read_wave_header(std::span<const uint8_t> bytes);
