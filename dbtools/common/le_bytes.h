#pragma once
// Little-endian integers inside a byte block. Every field of the database files is read and
// written through these, never by laying a structure over the bytes.

#include <cstdint>

inline uint32_t get_le_u32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}
inline int32_t get_le_i32(const uint8_t* bytes) {
  return static_cast<int32_t>(get_le_u32(bytes));
}
inline int16_t get_le_i16(const uint8_t* bytes) {
  return static_cast<int16_t>(uint16_t(bytes[0] | bytes[1] << 8));
}

inline void put_le_u32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void put_le_i32(uint8_t* bytes, int32_t value) {
  put_le_u32(bytes, static_cast<uint32_t>(value));
}
inline void put_le_i16(uint8_t* bytes, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  bytes[0] = static_cast<uint8_t>(bits);
  bytes[1] = static_cast<uint8_t>(bits >> 8);
}
