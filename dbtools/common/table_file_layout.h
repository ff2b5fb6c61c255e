#pragma once
// Where the bytes of a table file go when a save writes it again. The records of the entries the
// kit reads are written anew, in the order of their entries; every other byte of the old file
// (records of a kind the kit does not read, bytes between the tables or after them) is kept. Each
// such range travels with the table that followed it in the old file, so that a file whose
// tables keep their order gets its kept bytes where they were, and the ranges after the last
// table stay at the end. An entry that points into kept bytes follows them to their new place.

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes begin ... end - 1 of a file.
struct ByteRange {
  int64_t begin = 0;
  int64_t end = 0;
  int64_t length() const { return end - begin; }
  bool operator==(const ByteRange&) const = default;
};

// A range of the old file that no table covers, and the table it goes in front of.
struct KeptRange {
  ByteRange bytes;
  size_t before_table = 0;  // the index of the table in `tables`; tables.size() for the end
  bool operator==(const KeptRange&) const = default;
};

// The ranges of an old file of `old_size` bytes that none of `tables` (the range each read entry
// covered, in the order of the entries) covers, in the order of the file. Ranges are clipped to
// the file; tables may overlap or be empty.
std::vector<KeptRange> kept_ranges(int64_t old_size, const std::vector<ByteRange>& tables);

// Where the parts of an old file went in the new one, so that the offset of an entry that pointed
// into the old file can be made to point at the same bytes.
class OffsetMap {
 public:
  // The old bytes `old_bytes` became `new_length` bytes at `new_begin`.
  void moved(ByteRange old_bytes, int64_t new_begin, int64_t new_length);
  // Kept bytes, in the order they were added; they win over tables that touch them.
  void kept(ByteRange old_bytes, int64_t new_begin);

  // The new offset of the old `offset`: within a part that moved, the same distance into it (no
  // further than its new end); the end of the old file becomes the end of the new one; any other
  // offset, which pointed at nothing of the old file, stays.
  int64_t new_offset(int64_t offset, int64_t old_size, int64_t new_size) const;

 private:
  struct Move {
    ByteRange old_bytes;
    int64_t new_begin = 0;
    int64_t new_length = 0;
  };
  std::vector<Move> kept_;
  std::vector<Move> tables_;
};
