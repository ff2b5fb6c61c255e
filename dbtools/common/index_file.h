#pragma once
// index.dat: an 8-byte header, then 67-byte entries back to back until the end of the file. Each
// entry names a table file (relative to the database folder) and where in it the records of one
// table kind lie.

#include <cstdint>
#include <string_view>

inline constexpr int index_header_size = 8;
inline constexpr int index_entry_size = 67;
inline constexpr int index_name_size = 51;

struct IndexEntry {
  uint8_t name_field[index_name_size] = {};  // NUL-terminated name, written back as it was read
  int32_t kind = 0;
  int32_t count = 0;     // number of records
  int32_t offset = 0;    // byte offset of the first record in the table file
  int32_t further = 0;   // carried through unchanged
  bool refused = false;  // the name leads outside the database folder: neither read nor written
  int32_t loaded = 0;    // records of the table file that the entry covers: read, or last saved
};

// The entry in `bytes` (index_entry_size of them).
IndexEntry decode_index_entry(const uint8_t* bytes);
// Writes the entry's index_entry_size bytes to `bytes`.
void encode_index_entry(const IndexEntry& entry, uint8_t* bytes);
// A new entry; the name is cut to 50 characters.
IndexEntry make_index_entry(std::string_view name, int32_t kind, int32_t count, int32_t offset,
                            int32_t further);
// The table file name: up to the terminator, or all 51 bytes when there is none.
std::string_view index_entry_name(const IndexEntry& entry);
