/*
 * Converts index entries between their byte form and the struct: the name field first, then four
 * little-endian 32-bit numbers at offsets 51 to 63, so an entry ends at byte 67. Decoding and
 * encoding must use the same offsets.
 */
#include "dbtools/common/index_file.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"

IndexEntry decode_index_entry(const uint8_t* bytes) {
  IndexEntry entry;
  // The whole field is copied, so bytes behind the name's terminator survive a load and save.
  std::memcpy(entry.name_field, bytes, index_name_size);
  entry.kind = get_le_i32(bytes + 51);
  entry.count = get_le_i32(bytes + 55);
  entry.offset = get_le_i32(bytes + 59);
  entry.further = get_le_i32(bytes + 63);
  return entry;
}

void encode_index_entry(const IndexEntry& entry, uint8_t* bytes) {
  std::memcpy(bytes, entry.name_field, index_name_size);
  put_le_i32(bytes + 51, entry.kind);
  put_le_i32(bytes + 55, entry.count);
  put_le_i32(bytes + 59, entry.offset);
  put_le_i32(bytes + 63, entry.further);
}

IndexEntry make_index_entry(std::string_view name, int32_t kind, int32_t count, int32_t offset,
                            int32_t further) {
  IndexEntry entry;
  // Longer names are cut, leaving the field's last byte unwritten.
  name = name.substr(0, std::min<size_t>(name.size(), index_name_size - 1));
  std::memcpy(entry.name_field, name.data(), name.size());
  entry.kind = kind;
  entry.count = count;
  entry.offset = offset;
  entry.further = further;
  return entry;
}

// The view points into the entry and must not outlive it; a name without a terminator ends at the
// field's end.
std::string_view index_entry_name(const IndexEntry& entry) {
  const char* start = reinterpret_cast<const char*>(entry.name_field);
  return std::string_view(start, strnlen(start, index_name_size));
}
