#pragma once
// Little-endian fields in a block of bytes. Every file format of the kit is read and written
// through these, never through a structure laid over the bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Fields at a known place in a block whose size the caller has checked.
inline uint16_t get_le_u16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t get_le_u32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}
inline int16_t get_le_i16(const uint8_t* bytes) {
  return static_cast<int16_t>(get_le_u16(bytes));
}
inline int32_t get_le_i32(const uint8_t* bytes) {
  return static_cast<int32_t>(get_le_u32(bytes));
}

inline void put_le_u16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void put_le_u32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void put_le_i16(uint8_t* bytes, int16_t value) {
  put_le_u16(bytes, static_cast<uint16_t>(value));
}
inline void put_le_i32(uint8_t* bytes, int32_t value) {
  put_le_u32(bytes, static_cast<uint32_t>(value));
}

// Reads fields in order from a block. A read past the end gives 0 and marks the reader failed;
// every later read fails too, so a caller may read a whole header and check once.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t u8() { return static_cast<uint8_t>(take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(take(2)); }
  uint32_t u32() { return static_cast<uint32_t>(take(4)); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  // Fills `out` with the next bytes.
  void copy(std::span<uint8_t> out) {
    if (!ok_ || out.size() > remaining()) return fail();
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
    position_ += out.size();
  }
  // Moves on by `count` bytes without reading them.
  void skip(size_t count) {
    if (!ok_ || count > remaining()) return fail();
    position_ += count;
  }

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

 private:
  uint64_t take(size_t size) {
    if (!ok_ || size > remaining()) {
      fail();
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
      value |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
    position_ += size;
    return value;
  }
  void fail() { ok_ = false; }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

// Appends fields to a block.
class ByteWriter {
 public:
  void u8(uint8_t value) { put(value, 1); }
  void u16(uint16_t value) { put(value, 2); }
  void u32(uint32_t value) { put(value, 4); }
  void i16(int16_t value) { put(static_cast<uint16_t>(value), 2); }
  void i32(int32_t value) { put(static_cast<uint32_t>(value), 4); }
  void bytes(std::span<const uint8_t> block) {
    bytes_.insert(bytes_.end(), block.begin(), block.end());
  }

  const std::vector<uint8_t>& data() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  void put(uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

  std::vector<uint8_t> bytes_;
};
