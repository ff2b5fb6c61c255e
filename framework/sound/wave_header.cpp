/*
 * Checks the marks of a wave header and picks its fields from fixed offsets.
 */
#include "framework/sound/wave_header.h"

#include <cstring>

namespace {

uint16_t u16_at(std::span<const uint8_t> bytes, size_t at) {
  // Low byte first: 0x44 then 0xAC gives 0xAC44, which is 44100.
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint32_t u32_at(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(u16_at(bytes, at)) | uint32_t(u16_at(bytes, at + 2)) << 16;
}

// Compares only the mark's own length, so the byte after "fmt" may be anything.
bool has_mark(std::span<const uint8_t> bytes, size_t at, const char* mark) {
  return std::memcmp(bytes.data() + at, mark, std::strlen(mark)) == 0;
}

}  // namespace

std::optional<WaveHeader> read_wave_header(std::span<const uint8_t> bytes) {
  // Must come first: the helpers index without checking, up to byte 43.
  if (bytes.size() < wave_header_size) return std::nullopt;
  if (!has_mark(bytes, 0, "RIFF") || !has_mark(bytes, 8, "WAVE") || !has_mark(bytes, 12, "fmt"))
    return std::nullopt;
  WaveHeader header;
  header.format_tag = u16_at(bytes, 20);
  header.channels = u16_at(bytes, 22);
  header.samples_per_second = u32_at(bytes, 24);
  header.block_align = u16_at(bytes, 32);
  header.bits_per_sample = u16_at(bytes, 34);
  header.data_size = u32_at(bytes, 40);
  return header;
}
